// Cairo surfaces to images and PNG files, and whole renderings.

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/render/chat_render.h"

namespace render {
namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
  }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

SurfacePtr makeSurface(int width, int height) {
  SurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot create a " + std::to_string(width) + "x" +
                             std::to_string(height) + " surface");
  }
  return surface;
}

// The antialiasing and hinting of `drawing`, whatever the machine's font
// configuration says, so that the same drawing gives the same pixels on
// every machine. Subpixel antialiasing draws each glyph with a mask per
// colour channel into the ARGB32 surface: the fringes come out coloured.
void setFontOptions(cairo_t* cr, const TextDrawing& drawing) {
  cairo_font_options_t* options = cairo_font_options_create();
  switch (drawing.antialias) {
    case TextDrawing::Antialias::Grey:
      cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
      break;
    case TextDrawing::Antialias::SubpixelRgb:
      cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_SUBPIXEL);
      cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_RGB);
      break;
    case TextDrawing::Antialias::SubpixelBgr:
      cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_SUBPIXEL);
      cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_BGR);
      break;
  }
  switch (drawing.hinting) {
    case TextDrawing::Hinting::None:
      cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
      break;
    case TextDrawing::Hinting::Slight:
      cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
      break;
    case TextDrawing::Hinting::Full:
      cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
      break;
  }
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// Draws on a surface of scale x the size in points, and gives the lines'
// boxes in its pixels.
template <typename Draw>
Rendering render(int width, int height, int scale, const TextDrawing& drawing,
                 Draw draw) {
  SurfacePtr surface = makeSurface(width * scale, height * scale);
  std::vector<TextLine> lines;
  {
    ContextPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    setFontOptions(cr.get(), drawing);
    lines = draw(cr.get(), Area{0, 0, width, height});
  }
  for (TextLine& line : lines) {
    line.box = {line.box.x * scale, line.box.y * scale, line.box.width * scale,
                line.box.height * scale};
  }
  return {toImage(surface.get()), std::move(lines)};
}

}  // namespace

Rendering renderChat(int width, int height, const Conversation& conversation,
                     const ChatStyle& style) {
  return render(width, height, style.scale, style.drawing,
                [&](cairo_t* cr, Area area) {
                  return drawChat(cr, area, conversation, style);
                });
}

Rendering renderTitleStrip(int width, const std::string& title,
                           const TextDrawing& drawing) {
  return render(width, 60, 1, drawing, [&](cairo_t* cr, Area area) {
    return drawTitleStrip(cr, area, title, drawing.family);
  });
}

const char* antialiasName(TextDrawing::Antialias antialias) {
  switch (antialias) {
    case TextDrawing::Antialias::SubpixelRgb:
      return "subpixel RGB";
    case TextDrawing::Antialias::SubpixelBgr:
      return "subpixel BGR";
    case TextDrawing::Antialias::Grey:
      break;
  }
  return "grey";
}

platform::Image whiteImage(int width, int height) {
  const std::size_t stride =
      std::size_t(width) * platform::Image::kBytesPerPixel;
  return platform::Image(std::uint32_t(width), std::uint32_t(height), stride,
                         std::vector<std::uint8_t>(stride * height, 0xff));
}

platform::Image toImage(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (data == nullptr || width <= 0 || height <= 0) {
    return platform::Image::blank(0, 0);
  }
  std::vector<std::uint8_t> pixels(data, data + std::size_t(stride) * height);
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) {
    // The fourth byte of RGB24 pixels is undefined; make them opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
      pixels[i] = 0xff;
    }
  }
  return platform::Image(std::uint32_t(width), std::uint32_t(height),
                         std::size_t(stride), std::move(pixels));
}

void writePng(const platform::Image& image, const std::filesystem::path& file) {
  SurfacePtr surface = makeSurface(int(image.width()), int(image.height()));
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (std::uint32_t y = 0; y < image.height(); ++y) {
    std::memcpy(data + std::size_t(stride) * y, image.row(y),
                std::size_t(image.width()) * platform::Image::kBytesPerPixel);
  }
  cairo_surface_mark_dirty(surface.get());
  if (cairo_surface_write_to_png(surface.get(), file.c_str()) !=
      CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

platform::Image readPng(const std::filesystem::path& file) {
  SurfacePtr png(cairo_image_surface_create_from_png(file.c_str()));
  if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(
        "cannot read " + file.string() + ": " +
        cairo_status_to_string(cairo_surface_status(png.get())));
  }
  const cairo_format_t format = cairo_image_surface_get_format(png.get());
  if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) {
    return toImage(png.get());
  }
  // Grey and other formats: paint onto a 32-bit surface.
  SurfacePtr surface = makeSurface(cairo_image_surface_get_width(png.get()),
                                   cairo_image_surface_get_height(png.get()));
  ContextPtr cr(cairo_create(surface.get()));
  cairo_set_source_surface(cr.get(), png.get(), 0, 0);
  cairo_paint(cr.get());
  return toImage(surface.get());
}

}  // namespace render
