#pragma once

#include <cairo.h>

#include "tools/fixture_window/scene.h"

namespace fixture {

// Draws the whole window of `description` into `cr`, description.width x
// description.height pixels from the origin. The chat messages stay inside the
// band a reader cuts out of such a window (below the header, above the input
// box), so that no text line straddles its edge.
void paintWindow(cairo_t* cr, const WindowDescription& description);

}  // namespace fixture
