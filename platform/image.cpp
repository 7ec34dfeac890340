#include "platform/image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace platform {

Image::Image(std::uint32_t width, std::uint32_t height, std::size_t stride,
             std::vector<std::uint8_t> pixels)
    : stride_(stride),
      originX_(0),
      originY_(0),
      width_(width),
      height_(height) {
  if (stride < std::size_t{width} * kBytesPerPixel ||
      (height > 0 && pixels.size() < stride * (height - 1) +
                                         std::size_t{width} * kBytesPerPixel)) {
    throw std::invalid_argument("pixel buffer smaller than the bitmap");
  }
  pixels_ =
      std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels));
}

Image::Image(std::shared_ptr<const std::vector<std::uint8_t>> pixels,
             std::size_t stride, std::uint32_t originX, std::uint32_t originY,
             std::uint32_t width, std::uint32_t height)
    : pixels_(std::move(pixels)),
      stride_(stride),
      originX_(originX),
      originY_(originY),
      width_(width),
      height_(height) {}

Image Image::blank(std::uint32_t width, std::uint32_t height) {
  const std::size_t stride = std::size_t{width} * kBytesPerPixel;
  return Image(width, height, stride,
               std::vector<std::uint8_t>(stride * height));
}

const std::uint8_t* Image::row(std::uint32_t y) const {
  return pixels_->data() + (std::size_t{originY_} + y) * stride_ +
         std::size_t{originX_} * kBytesPerPixel;
}

std::optional<Image> crop(const Image& image, const Rect& pixelRect) {
  const Rect rounded = pixelRect.integral();
  const double left = std::max(rounded.x, 0.0);
  const double top = std::max(rounded.y, 0.0);
  const double right =
      std::min(rounded.x + rounded.width, static_cast<double>(image.width()));
  const double bottom =
      std::min(rounded.y + rounded.height, static_cast<double>(image.height()));
  // Written so that NaN edges fail the test too.
  if (!(left < right) || !(top < bottom)) {
    return std::nullopt;
  }
  const auto x = static_cast<std::uint32_t>(left);
  const auto y = static_cast<std::uint32_t>(top);
  return Image(image.pixels_, image.stride_, image.originX_ + x,
               image.originY_ + y, static_cast<std::uint32_t>(right) - x,
               static_cast<std::uint32_t>(bottom) - y);
}

}  // namespace platform
