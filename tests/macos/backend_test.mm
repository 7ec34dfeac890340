// The macOS backend on the real frameworks: what it converts (bitmaps and
// UTF-16 text) and how it waits for a reply that another queue hands over,
// including the waits it must refuse and the reply that never comes.

#import <CoreFoundation/CoreFoundation.h>
#import <CoreGraphics/CoreGraphics.h>
#include <dispatch/dispatch.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/image.h"
#include "platform/macos/awaited_reply.h"
#include "platform/macos/bitmap.h"
#include "platform/macos/cf_ref.h"
#include "platform/macos/cf_text.h"
#include "platform/macos/main_run_loop.h"
#include "platform/macos/screen_capture.h"
#include "platform/platform_error.h"

namespace platform::macos {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

dispatch_queue_t otherQueue() {
  return dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0);
}

// Bitmaps.

// A 3 x 2 picture as Core Graphics holds one: red, green, blue, alpha bytes,
// top row first. Top row red, green, blue; bottom row white, black, grey.
constexpr std::size_t kRgbaStride = 3 * 4;
constexpr std::array<std::uint8_t, 2 * kRgbaStride> kRgbaPixels = {
    255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
    255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 255};

// The same picture as the backend's images hold it: blue, green, red,
// alpha, top row first.
const std::vector<std::uint8_t> kBgraPixels = {
    0,   0,   255, 255, 0, 255, 0, 255, 255, 0,   0,   255,
    255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 255};

CfRef<CGImageRef> drawnPicture() {
  const CfRef<CFDataRef> data(CFDataCreate(
      kCFAllocatorDefault, kRgbaPixels.data(), kRgbaPixels.size()));
  const CfRef<CGDataProviderRef> provider(
      CGDataProviderCreateWithCFData(data.get()));
  const CfRef<CGColorSpaceRef> space(
      CGColorSpaceCreateWithName(kCGColorSpaceSRGB));
  return CfRef<CGImageRef>(CGImageCreate(
      3, 2, 8, 32, kRgbaStride, space.get(),
      kCGBitmapByteOrderDefault |
          static_cast<CGBitmapInfo>(kCGImageAlphaPremultipliedLast),
      provider.get(), nullptr, false, kCGRenderingIntentDefault));
}

// The pixels of the image row after row, without the padding between rows.
std::vector<std::uint8_t> pixelsOf(const Image& image) {
  std::vector<std::uint8_t> pixels;
  const std::size_t rowBytes = std::size_t{image.width()} * 4;
  for (std::uint32_t y = 0; y < image.height(); ++y) {
    pixels.insert(pixels.end(), image.row(y), image.row(y) + rowBytes);
  }
  return pixels;
}

TEST(Bitmap, DrawnPictureBecomesBgraTopRowFirst) {
  const CfRef<CGImageRef> picture = drawnPicture();
  ASSERT_TRUE(picture);

  const Image image = imageFromCgImage(picture.get(), 3, 2);

  EXPECT_EQ(image.width(), 3U);
  EXPECT_EQ(image.height(), 2U);
  EXPECT_EQ(pixelsOf(image), kBgraPixels);
}

TEST(Bitmap, ImageGoesBackToCoreGraphicsUnchanged) {
  const Image image = imageFromCgImage(drawnPicture().get(), 3, 2);

  const CfRef<CGImageRef> back = cgImageFromImage(image);

  EXPECT_EQ(CGImageGetWidth(back.get()), 3U);
  EXPECT_EQ(CGImageGetHeight(back.get()), 2U);
  EXPECT_EQ(pixelsOf(imageFromCgImage(back.get(), 3, 2)), kBgraPixels);
}

TEST(Bitmap, CropViewGoesBackAsItsOwnPixels) {
  const Image image = imageFromCgImage(drawnPicture().get(), 3, 2);
  // The black and grey pixels of the bottom row.
  const std::optional<Image> cropped = crop(image, Rect{1, 1, 2, 1});
  ASSERT_TRUE(cropped);

  const CfRef<CGImageRef> back = cgImageFromImage(*cropped);

  EXPECT_EQ(CGImageGetWidth(back.get()), 2U);
  EXPECT_EQ(CGImageGetHeight(back.get()), 1U);
  EXPECT_EQ(pixelsOf(imageFromCgImage(back.get(), 2, 1)),
            (std::vector<std::uint8_t>{0, 0, 0, 255, 128, 128, 128, 255}));
}

TEST(Bitmap, PictureOfAnotherSizeIsScaledToTheAskedOne) {
  const Image image = imageFromCgImage(drawnPicture().get(), 6, 4);

  EXPECT_EQ(image.width(), 6U);
  EXPECT_EQ(image.height(), 4U);
  EXPECT_GE(image.stride(), 6U * 4);
  // The top-left corner stays red.
  EXPECT_GT(image.row(0)[2], 200);
  EXPECT_LT(image.row(0)[0], 60);
}

TEST(Bitmap, EmptyImageCannotGoToCoreGraphics) {
  EXPECT_THROW((void)cgImageFromImage(Image::blank(0, 0)), PlatformError);
}

// UTF-16 text.

struct Utf16Case {
  const char* label;
  std::vector<UniChar> units;
  std::string utf8;
};

class Utf16ToUtf8 : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, IsAlwaysValidUtf8) {
  const std::vector<UniChar>& units = GetParam().units;
  const CfRef<CFStringRef> text(CFStringCreateWithCharacters(
      kCFAllocatorDefault, units.data(), static_cast<CFIndex>(units.size())));
  ASSERT_TRUE(text);

  EXPECT_EQ(utf8FromCfString(text.get()), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Text, Utf16ToUtf8,
    ::testing::Values(
        Utf16Case{"Chinese", {0x4EA7, 0x54C1, 0x7FA4}, "产品群"},
        Utf16Case{"pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        Utf16Case{"lone high",
                  {u'A', 0xD800, u'B'},
                  "A\xEF\xBF\xBD"
                  "B"},
        Utf16Case{"lone low at the end", {u'A', 0xDC00}, "A\xEF\xBF\xBD"},
        Utf16Case{
            "pair reversed", {0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        Utf16Case{"empty", {}, ""}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST(Text, NullStringIsEmpty) { EXPECT_EQ(utf8FromCfString(nullptr), ""); }

TEST(Text, Utf8GoesToCoreFoundationAndBack) {
  const std::string title = "产品群 \xF0\x9F\x98\x80";
  const CfRef<CFStringRef> text = cfStringFromUtf8(title);
  ASSERT_TRUE(text);
  EXPECT_EQ(utf8FromCfString(text.get()), title);
  EXPECT_FALSE(cfStringFromUtf8("\xFF"));
}

// Replies handed over from another queue.

TEST(AwaitedReply, ArrivesFromAnotherQueue) {
  const CfRef<CGImageRef> picture = drawnPicture();
  // Lent to the handler only, as the screenshot service lends its image.
  CGImageRef lent = picture.get();
  AwaitedReply<CfRef<CGImageRef>> awaited;
  dispatch_async(otherQueue(), ^{
    std::this_thread::sleep_for(50ms);
    awaited.deliver(CfRef<CGImageRef>(CGImageRetain(lent)));
  });

  std::optional<CfRef<CGImageRef>> reply = awaited.wait(10s);

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->get(), lent);
}

TEST(AwaitedReply, KeepsTheFirstReply) {
  AwaitedReply<int> awaited;
  awaited.deliver(1);
  awaited.deliver(2);
  EXPECT_EQ(awaited.wait(10s), 1);
}

TEST(AwaitedReply, EndsAtTheLimitWhenNoReplyComes) {
  AwaitedReply<int> never;
  const Clock::time_point start = Clock::now();

  EXPECT_EQ(never.wait(300ms), std::nullopt);

  const Clock::duration took = Clock::now() - start;
  EXPECT_GE(took, 300ms);
  EXPECT_LT(took, 5s);
}

TEST(AwaitedReply, LateReplyNeverReachesALaterRequest) {
  std::optional<AwaitedReply<std::string>> first(std::in_place);
  ASSERT_EQ(first->wait(100ms), std::nullopt);
  // What the first request's completion handler still holds after the flow
  // stopped waiting for it.
  const AwaitedReply<std::string> lateHandler = *first;
  first.reset();

  AwaitedReply<std::string> second;
  dispatch_async(otherQueue(), ^{
    lateHandler.deliver("first, late");
    second.deliver("second");
  });

  EXPECT_EQ(second.wait(10s), std::optional<std::string>("second"));
}

// Waits that cannot be served.

struct WaitAttempt {
  bool done = false;
  std::string refusal;
  Clock::duration took{};
};

void attemptWait(WaitAttempt* attempt) {
  const Clock::time_point start = Clock::now();
  try {
    AwaitedReply<int> never;
    (void)never.wait(10s);
  } catch (const PlatformError& error) {
    attempt->refusal = error.description();
  }
  attempt->took = Clock::now() - start;
  attempt->done = true;
}

const std::string kNestedRefusal =
    "不能在主运行循环正在处理的任务中等待系统服务的回复";

TEST(MainLoopWait, IsRefusedInsideABlockOfTheMainQueue) {
  WaitAttempt attempt;
  WaitAttempt* attempted = &attempt;
  dispatch_async(dispatch_get_main_queue(), ^{
    attemptWait(attempted);
  });
  // Serves the main queue as an application's own run loop would.
  const Clock::time_point end = Clock::now() + 20s;
  while (!attempt.done && Clock::now() < end) {
    (void)CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.25, true);
  }

  ASSERT_TRUE(attempt.done);
  EXPECT_EQ(attempt.refusal, kNestedRefusal);
  EXPECT_LT(attempt.took, 1s);
}

TEST(MainLoopWait, IsRefusedInsideAnotherWait) {
  WaitAttempt attempt;
  WaitAttempt* attempted = &attempt;
  AwaitedReply<int> outer;
  dispatch_async(dispatch_get_main_queue(), ^{
    attemptWait(attempted);
    outer.deliver(1);
  });

  EXPECT_EQ(outer.wait(20s), 1);
  EXPECT_EQ(attempt.refusal, kNestedRefusal);
  EXPECT_LT(attempt.took, 1s);
}

TEST(MainLoopWait, IsRefusedOffTheMainThread) {
  WaitAttempt attempt;
  std::thread([&attempt] { attemptWait(&attempt); }).join();
  EXPECT_EQ(attempt.refusal, "桌面服务只能在主线程上等待系统的回复");
}

TEST(MainLoopWait, PauseLastsItsDuration) {
  const Clock::time_point start = Clock::now();
  runMainLoopFor(200ms);
  EXPECT_GE(Clock::now() - start, 200ms);
}

// The screen-recording service itself.

TEST(ScreenCapture, RefusesAWindowOfNoSnapshot) {
  ScreenCapture capture;
  EXPECT_THROW((void)capture.captureWindow(WindowRecord{}, 10, 10),
               PlatformError);
}

// Asks the real service, so only where the permission is already granted
// (asking would bring up the system's prompt).
TEST(ScreenCapture, WindowListEndsWithinTheLimit) {
  if (!CGPreflightScreenCaptureAccess()) {
    GTEST_SKIP() << "Screen Recording is not granted to this process";
  }
  ScreenCapture capture;
  const Clock::time_point start = Clock::now();
  try {
    (void)capture.shareableWindows();
  } catch (const PlatformError& error) {
    EXPECT_FALSE(error.description().empty());
  }
  EXPECT_LT(Clock::now() - start, 15s);
}

}  // namespace
}  // namespace platform::macos
