#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/rect.h"

namespace platform {

// An immutable bitmap, 4 bytes per pixel in the order blue, green, red,
// alpha (the memory layout of X11 32-bit ZPixmaps, cairo's ARGB32 and
// OpenCV's BGRA on little-endian machines).
//
// Copies and crops share one pixel buffer; a crop is a view into the buffer
// it was cut from, so cutting a region out never copies pixels.
class Image {
 public:
  static constexpr std::size_t kBytesPerPixel = 4;

  // Takes the pixels of a width x height bitmap whose rows are `stride`
  // bytes apart. Throws std::invalid_argument when the buffer is too small.
  Image(std::uint32_t width, std::uint32_t height, std::size_t stride,
        std::vector<std::uint8_t> pixels);

  // A bitmap of the given size, every pixel transparent black.
  static Image blank(std::uint32_t width, std::uint32_t height);

  [[nodiscard]] std::uint32_t width() const { return width_; }
  [[nodiscard]] std::uint32_t height() const { return height_; }
  [[nodiscard]] std::size_t stride() const { return stride_; }

  // The first byte of row `y` of this image (0 <= y < height).
  [[nodiscard]] const std::uint8_t* row(std::uint32_t y) const;

  // Where this image's top-left pixel lies in the bitmap it was cut from;
  // (0, 0) for an image that is no crop.
  [[nodiscard]] std::uint32_t originX() const { return originX_; }
  [[nodiscard]] std::uint32_t originY() const { return originY_; }

 private:
  Image(std::shared_ptr<const std::vector<std::uint8_t>> pixels,
        std::size_t stride, std::uint32_t originX, std::uint32_t originY,
        std::uint32_t width, std::uint32_t height);

  friend std::optional<Image> crop(const Image& image, const Rect& pixelRect);

  std::shared_ptr<const std::vector<std::uint8_t>> pixels_;
  std::size_t stride_;
  std::uint32_t originX_;
  std::uint32_t originY_;
  std::uint32_t width_;
  std::uint32_t height_;
};

// The one crop rule of every backend: the rectangle (pixels, origin at the
// top-left, y downward) is rounded outward to whole pixels and cut down to
// the part that lies inside the image. Nothing when no pixel of it does
// (including a rectangle with a coordinate that is not a number).
[[nodiscard]] std::optional<Image> crop(const Image& image,
                                        const Rect& pixelRect);

}  // namespace platform
