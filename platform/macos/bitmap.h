#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include <cstdint>

#include "platform/image.h"
#include "platform/macos/cf_ref.h"

namespace platform::macos {

// The image drawn into a BGRA bitmap of exactly width x height pixels (the
// size the capture was configured with; an image of another size is scaled
// to it). Throws PlatformError when no such bitmap can be made.
[[nodiscard]] Image imageFromCgImage(CGImageRef image, std::uint32_t width,
                                     std::uint32_t height);

// A Core Graphics image over a copy of the pixels of `image` (a crop view is
// copied row by row), for the text recognizer. Throws PlatformError when the
// image cannot be made, as for an empty bitmap.
[[nodiscard]] CfRef<CGImageRef> cgImageFromImage(const Image& image);

}  // namespace platform::macos
