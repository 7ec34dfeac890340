#include "tools/pane_ocr/annotate.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "tools/render/chat_render.h"
#include "tools/render/text_layout.h"

namespace pane_ocr {
namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
  }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

}  // namespace

void writeAnnotated(const platform::Image& image,
                    const std::vector<reader::LineRecord>& lines,
                    const std::filesystem::path& file,
                    const std::vector<Region>& regions) {
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(image.width()),
                                 int(image.height())));
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  if (data == nullptr) {
    throw std::runtime_error("cannot make a picture of " +
                             std::to_string(image.width()) + "x" +
                             std::to_string(image.height()) + " pixels");
  }
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (std::uint32_t y = 0; y < image.height(); ++y) {
    std::memcpy(data + std::size_t(stride) * y, image.row(y),
                std::size_t(image.width()) * platform::Image::kBytesPerPixel);
  }
  cairo_surface_mark_dirty(surface.get());
  {
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    // Regions in dashed 2-pixel lines, their names inside the top-left
    // corner, under the lines' boxes.
    for (const Region& region : regions) {
      const double dashes[] = {6, 3};
      cairo_set_dash(cr.get(), dashes, 2, 0);
      cairo_set_line_width(cr.get(), 2);
      cairo_rectangle(cr.get(), region.box.x + 1, region.box.y + 1,
                      region.box.width - 2, region.box.height - 2);
      cairo_set_source_rgb(cr.get(), region.colour.red, region.colour.green,
                           region.colour.blue);
      cairo_stroke(cr.get());
      auto name = render::detail::makeLayout(cr.get(), region.name, 11);
      render::detail::showLayout(
          cr.get(), name.get(), region.box.x + 4, region.box.y + 3,
          {region.colour.red, region.colour.green, region.colour.blue});
    }
    cairo_set_dash(cr.get(), nullptr, 0, 0);
    cairo_set_line_width(cr.get(), 1);
    for (const reader::LineRecord& line : lines) {
      cairo_rectangle(cr.get(), line.x + 0.5, line.y + 0.5, line.w - 1,
                      line.h - 1);
      cairo_set_source_rgb(cr.get(), 0.9, 0.1, 0.1);
      cairo_stroke(cr.get());
      auto label = render::detail::makeLayout(cr.get(), line.text, 10);
      const auto size = render::detail::pixelSize(label.get());
      const double top =
          line.y >= size.height ? line.y - size.height : line.y + line.h;
      cairo_rectangle(cr.get(), line.x, top, size.width, size.height);
      cairo_set_source_rgba(cr.get(), 1, 1, 1, 0.8);
      cairo_fill(cr.get());
      render::detail::showLayout(cr.get(), label.get(), line.x, top,
                                 {0.8, 0, 0});
    }
  }
  render::writePng(render::toImage(surface.get()), file);
}

}  // namespace pane_ocr
