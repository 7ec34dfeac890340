#include "platform/macos/bitmap.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/platform_error.h"

namespace platform::macos {
namespace {

constexpr std::size_t kBitsPerComponent = 8;
constexpr std::size_t kBitsPerPixel = 32;

// Blue, green, red, alpha in memory: 32-bit pixels, alpha in the high byte,
// stored little-endian.
constexpr CGBitmapInfo kCapturedLayout =
    kCGBitmapByteOrder32Little |
    static_cast<CGBitmapInfo>(kCGImageAlphaPremultipliedFirst);
// The same layout with the alpha byte ignored: images handed to the
// recognizer may come from backends that leave alpha undefined.
constexpr CGBitmapInfo kRecognizedLayout =
    kCGBitmapByteOrder32Little |
    static_cast<CGBitmapInfo>(kCGImageAlphaNoneSkipFirst);

CfRef<CGColorSpaceRef> standardColorSpace() {
  CfRef<CGColorSpaceRef> space(CGColorSpaceCreateWithName(kCGColorSpaceSRGB));
  if (!space) throw PlatformError("无法创建sRGB色彩空间");
  return space;
}

}  // namespace

Image imageFromCgImage(CGImageRef image, std::uint32_t width,
                       std::uint32_t height) {
  const std::size_t stride = std::size_t{width} * Image::kBytesPerPixel;
  std::vector<std::uint8_t> pixels(stride * height);
  const CfRef<CGColorSpaceRef> space = standardColorSpace();
  const CfRef<CGContextRef> context(
      CGBitmapContextCreate(pixels.data(), width, height, kBitsPerComponent,
                            stride, space.get(), kCapturedLayout));
  if (!context) throw PlatformError("无法为窗口截图创建位图");
  // Bitmap contexts keep their top row first in memory, as Image does, and
  // draw an image upright; no flip is needed.
  CGContextDrawImage(context.get(), CGRectMake(0, 0, width, height), image);
  return Image(width, height, stride, std::move(pixels));
}

CfRef<CGImageRef> cgImageFromImage(const Image& image) {
  const std::size_t rowBytes =
      std::size_t{image.width()} * Image::kBytesPerPixel;
  const std::size_t length = rowBytes * image.height();
  CfRef<CFMutableDataRef> data(
      CFDataCreateMutable(kCFAllocatorDefault, static_cast<CFIndex>(length)));
  if (!data) throw PlatformError("无法为文字识别复制图像");
  CFDataSetLength(data.get(), static_cast<CFIndex>(length));
  UInt8* target = CFDataGetMutableBytePtr(data.get());
  for (std::uint32_t y = 0; y < image.height(); ++y) {
    std::memcpy(target + rowBytes * y, image.row(y), rowBytes);
  }

  const CfRef<CGDataProviderRef> provider(
      CGDataProviderCreateWithCFData(data.get()));
  if (!provider) throw PlatformError("无法为文字识别复制图像");
  const CfRef<CGColorSpaceRef> space = standardColorSpace();
  CfRef<CGImageRef> result(
      CGImageCreate(image.width(), image.height(), kBitsPerComponent,
                    kBitsPerPixel, rowBytes, space.get(), kRecognizedLayout,
                    provider.get(), nullptr, false, kCGRenderingIntentDefault));
  if (!result) throw PlatformError("无法为文字识别准备图像");
  return result;
}

}  // namespace platform::macos
