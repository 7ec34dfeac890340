// The title strip reader: region to pixels, crop, and line order.

#include <gtest/gtest.h>

#include "reader/failure.h"
#include "reader_fixture.h"

namespace reader::test {
namespace {

// The title strip region of an image of the given height.
platform::Rect titleStrip(double height) {
  return platform::Rect{0.29, 1 - 60 / height, 0.65, 60 / height};
}

TEST_F(ReaderTest, RegionBecomesTheOutwardRoundedPixelCrop) {
  struct Case {
    std::uint32_t width, height;
    platform::Rect region;
    std::string crop;
  };
  const std::vector<Case> cases = {
      {1000, 800, titleStrip(800), "650x60 at 290,0"},
      // 0.29 * 800 is 231.99999999999997: rounded down, 521 wide.
      {800, 600, titleStrip(600), "521x60 at 231,0"},
      // (60 / 357) * 357 is slightly above 60: 61 rows.
      {1000, 357, titleStrip(357), "650x61 at 290,0"},
      // Partly outside: the part inside is recognized.
      {100, 100, platform::Rect{0.5, -0.5, 1, 1}, "50x50 at 50,50"},
      // A negative size is taken as the same rectangle the other way round.
      {100, 100, platform::Rect{0.5, 0.5, -0.5, -0.5}, "50x50 at 0,50"},
  };
  for (const Case& c : cases) {
    desktop.calls.clear();
    const auto lines = Capture::read(
        desktop, platform::Image::blank(c.width, c.height), c.region);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(desktop.calls,
              std::vector<std::string>{"recognizeText " + c.crop});
  }
}

TEST_F(ReaderTest, RegionOutsideTheImageFailsWithoutRecognition) {
  for (const platform::Rect region :
       {platform::Rect{1.2, 0, 0.5, 0.5}, platform::Rect{0, -2, 1, 1},
        platform::Rect{0, 0, 0, 0}}) {
    try {
      (void)Capture::read(desktop, platform::Image::blank(200, 100), region);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.description, "窗口区域超出截图");
    }
  }
  EXPECT_FALSE(desktop.called("recognizeText"));
}

TEST_F(ReaderTest, LinesComeHighestFirstWithoutTolerance) {
  platform::Observation noCandidate{platform::Rect{0, 0.9, 1, 0.1}, {}};
  desktop.recognitions.push_back(answer({
      line("left", platform::Rect{0.0, 0.4, 0.2, 0.2}),           // mid 0.5
      line("right", platform::Rect{0.6, 0.4000001, 0.2, 0.2}),    // 0.5000001
      noCandidate, line("", platform::Rect{0.0, 0.0, 0.2, 0.2}),  // mid 0.1
      line("same-1", platform::Rect{0.0, 0.5, 0.2, 0.5}),         // mid 0.75
      line("same-2", platform::Rect{0.5, 0.625, 0.2, 0.25}),      // mid 0.75
  }));
  const std::vector<std::string> lines = Capture::read(
      desktop, platform::Image::blank(300, 100), platform::Rect{0, 0, 1, 1});
  EXPECT_EQ(lines, (std::vector<std::string>{"same-1", "same-2", "right",
                                             "left", ""}));
}

TEST_F(ReaderTest, RecognizerErrorsPassThroughUnchanged) {
  desktop.recognitions.push_back({{}, "识别失败"});
  try {
    (void)Capture::read(desktop, platform::Image::blank(300, 100),
                        platform::Rect{0, 0, 1, 1});
    ADD_FAILURE() << "no error";
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.description(), "识别失败");
  }
}

}  // namespace
}  // namespace reader::test
