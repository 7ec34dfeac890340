#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/image.h"
#include "platform/rect.h"

namespace platform {
namespace {

// The title strip of a W x H screenshot, a normalized region (origin at the
// bottom-left, y upward), turned into top-left pixel coordinates the way
// the title strip reader does it.
Rect titleStripPixels(double width, double height) {
  const Rect region{0.29, 1 - 60 / height, 0.65, 60 / height};
  return Rect{region.minX() * width, (1 - region.maxY()) * height,
              region.standardWidth() * width, region.standardHeight() * height};
}

struct StripCase {
  std::uint32_t width;
  std::uint32_t height;
  Rect integral;
};

TEST(RectIntegral, TitleStripRoundsOutwardFromTheExactDoubles) {
  const std::vector<StripCase> cases = {
      {1000, 800, Rect{290, 0, 650, 60}},
      // left is 231.99999999999997: down to 231, the right edge up to 752.
      {800, 600, Rect{231, 0, 521, 60}},
      // the height (60 / 357) * 357 lies just above 60: 61 rows.
      {1000, 357, Rect{290, 0, 650, 61}},
  };
  for (const auto& [width, height, integral] : cases) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const Rect pixels = titleStripPixels(width, height);
    EXPECT_EQ(pixels.integral(), integral);

    const std::optional<Image> strip =
        crop(Image::blank(width, height), pixels);
    ASSERT_TRUE(strip.has_value());
    EXPECT_EQ(strip->originX(), integral.x);
    EXPECT_EQ(strip->originY(), integral.y);
    EXPECT_EQ(strip->width(), integral.width);
    EXPECT_EQ(strip->height(), integral.height);
  }
  EXPECT_EQ(titleStripPixels(800, 600).x, 231.99999999999997);
}

TEST(RectIntegral, StandardizesNegativeExtentsFirst) {
  EXPECT_EQ((Rect{10.5, 20.5, -5.25, -0.5}.integral()), (Rect{5, 20, 6, 1}));
}

// A 4 x 3 bitmap whose pixel (x, y) holds x in its blue and y in its green
// byte, so a crop shows which pixels it reaches.
Image coordinateImage() {
  constexpr std::uint32_t kWidth = 4, kHeight = 3;
  std::vector<std::uint8_t> pixels(kWidth * kHeight * Image::kBytesPerPixel);
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      std::uint8_t* pixel = &pixels[(y * kWidth + x) * Image::kBytesPerPixel];
      pixel[0] = static_cast<std::uint8_t>(x);
      pixel[1] = static_cast<std::uint8_t>(y);
    }
  }
  return Image(kWidth, kHeight, kWidth * Image::kBytesPerPixel,
               std::move(pixels));
}

struct CropCase {
  const char* what;
  Rect rect;
  std::optional<Rect> kept;  // origin and size of the crop, or none
};

TEST(ImageCrop, KeepsThePartInsideTheImage) {
  const double nan = std::nan("");
  const std::vector<CropCase> cases = {
      {"inside, rounded outward", {1.5, 0.5, 1.0, 1.0}, Rect{1, 0, 2, 2}},
      {"sticks out left and top", {-2, -2, 4, 3}, Rect{0, 0, 2, 1}},
      {"sticks out right and bottom", {3, 2, 10, 10}, Rect{3, 2, 1, 1}},
      {"covers the image", {-1, -1, 9, 9}, Rect{0, 0, 4, 3}},
      {"wholly right", {4, 0, 2, 2}, std::nullopt},
      {"wholly above", {0, -5, 2, 5}, std::nullopt},
      {"empty", {1, 1, 0, 0}, std::nullopt},
      {"NaN x", {nan, 0, 2, 2}, std::nullopt},
      {"NaN height", {0, 0, 2, nan}, std::nullopt},
  };
  const Image image = coordinateImage();
  for (const auto& [what, rect, kept] : cases) {
    SCOPED_TRACE(what);
    const std::optional<Image> cut = crop(image, rect);
    ASSERT_EQ(cut.has_value(), kept.has_value());
    if (!cut) continue;
    EXPECT_EQ(cut->originX(), kept->x);
    EXPECT_EQ(cut->originY(), kept->y);
    EXPECT_EQ(cut->width(), kept->width);
    EXPECT_EQ(cut->height(), kept->height);
    // The crop's first pixel is the source pixel at its origin.
    EXPECT_EQ(cut->row(0)[0], kept->x);
    EXPECT_EQ(cut->row(0)[1], kept->y);
  }
}

TEST(ImageCrop, CropOfACropCountsFromTheOriginalBitmap) {
  const std::optional<Image> first = crop(coordinateImage(), Rect{1, 1, 3, 2});
  ASSERT_TRUE(first);
  const std::optional<Image> second = crop(*first, Rect{1, 1, 5, 5});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->originX(), 2u);
  EXPECT_EQ(second->originY(), 2u);
  EXPECT_EQ(second->width(), 2u);
  EXPECT_EQ(second->height(), 1u);
  EXPECT_EQ(second->row(0)[0], 2);
  EXPECT_EQ(second->row(0)[1], 2);
}

}  // namespace
}  // namespace platform
