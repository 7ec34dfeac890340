// The PP-OCR recognizer on rendered chat pictures whose text and line boxes
// are known.

#include "platform/ppocr/recognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_error.h"
#include "platform/ppocr/runtime/install_layout.h"
#include "platform/ppocr/runtime/model_files.h"
#include "tools/render/chat_render.h"

namespace {

using platform::Observation;

class RecognizerTest : public ::testing::Test {
 protected:
  // One recognizer for all tests, as in the tools: loading is the slow part.
  static void SetUpTestSuite() {
    recognizer_ =
        std::make_unique<ppocr::Recognizer>(ppocr::defaultModelDirectory());
  }
  static void TearDownTestSuite() { recognizer_.reset(); }

  static std::unique_ptr<ppocr::Recognizer> recognizer_;
};
std::unique_ptr<ppocr::Recognizer> RecognizerTest::recognizer_;

std::string withoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The observation's box in pixels, origin top-left.
platform::Rect pixelBox(const Observation& observation,
                        const platform::Image& image) {
  const platform::Rect& box = observation.boundingBox;
  return {box.x * image.width(), (1 - box.y - box.height) * image.height(),
          box.width * image.width(), box.height * image.height()};
}

double intersectionOverUnion(const platform::Rect& a, const platform::Rect& b) {
  const double width =
      std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
  const double height =
      std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
  if (width <= 0 || height <= 0) return 0;
  const double both = width * height;
  return both / (a.width * a.height + b.width * b.height - both);
}

TEST_F(RecognizerTest, ReadsEveryLineOfAChatWithItsBoxInReadingOrder) {
  using Kind = render::Message::Kind;
  const render::Conversation conversation{
      "测试群",
      {{Kind::Time, "", "下午 3:47"},
       {Kind::Incoming, "张伟", "明天下午三点开会，大家记得带电脑"},
       {Kind::Outgoing, "", "收到，谢谢！"},
       {Kind::Incoming, "Kevin", "The new release fixes the login bug"},
       {Kind::Incoming, "李娜",
        "今天的周报已经发到邮箱了，请查收。客户那边反馈说页面打开很慢，"
        "麻烦把上周的数据再整理一份给我"}}};
  const render::Rendering chat = render::renderChat(640, 420, conversation);
  ASSERT_GE(chat.lines.size(), 9u) << "the long message should wrap";

  const std::vector<Observation> observations =
      recognizer_->recognize(chat.image);

  ASSERT_EQ(observations.size(), chat.lines.size());
  for (std::size_t i = 0; i < chat.lines.size(); ++i) {
    SCOPED_TRACE(chat.lines[i].text);
    ASSERT_TRUE(observations[i].best);
    const platform::Candidate& best = *observations[i].best;
    EXPECT_EQ(withoutSpaces(best.text), withoutSpaces(chat.lines[i].text));
    EXPECT_GT(best.confidence, 0.8f);
    EXPECT_LE(best.confidence, 1.0f);
    const platform::Rect box = pixelBox(observations[i], chat.image);
    EXPECT_GT(intersectionOverUnion(box, chat.lines[i].box), 0.5)
        << "read at " << box.x << "," << box.y << " " << box.width << "x"
        << box.height;
  }
}

// Emoji give no text, and narrow glyphs at a line's end or repeated keep
// every character.
TEST_F(RecognizerTest, ReadsEmojiAsNothingAndKeepsNarrowAndRepeatedGlyphs) {
  using Kind = render::Message::Kind;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"好的👍明天见", "好的明天见"},
      {"See https://a.cn/x all good.", "See https://a.cn/x all good."},
  };
  render::Conversation conversation{"", {}};
  for (const auto& [drawn, read] : cases) {
    conversation.messages.push_back({Kind::Outgoing, "", drawn});
  }
  conversation.messages.push_back({Kind::Outgoing, "", "👍🎉"});
  const render::Rendering chat = render::renderChat(640, 400, conversation);

  const std::vector<Observation> observations =
      recognizer_->recognize(chat.image);

  ASSERT_EQ(observations.size(), cases.size()) << "the emoji line gives none";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(observations[i].best->text, cases[i].second);
  }
}

// A line of mostly thin level strokes gets little of the detector's
// attention: its box must still take in the whole height of its glyphs
// (the name "林一一" in this picture got a box 8 pixels high for glyphs of
// 11), or the strokes look long against the font size and read as dashes.
// A line of a varied chat, the chat drawn another way than its seed says.
struct VariedLine {
  std::uint32_t seed;  // of the varied chat holding the line
  render::TextDrawing drawing;
  std::string line;
};

// The chat of `varied` as drawn, and what the recognizer read in it.
struct DrawnAndRead {
  render::Rendering chat;
  std::vector<Observation> observations;
};

DrawnAndRead drawAndRead(ppocr::Recognizer& recognizer,
                         const VariedLine& varied) {
  render::VariedChat chat = render::makeVariedChat(varied.seed);
  chat.style.drawing = varied.drawing;
  DrawnAndRead result{render::renderChat(chat.width, chat.height,
                                         chat.conversation, chat.style),
                      {}};
  result.observations = recognizer.recognize(result.chat.image);
  return result;
}

// The drawn line whose text is `text`, and the observation over its box;
// end iterators where there is none.
std::pair<std::vector<render::TextLine>::const_iterator,
          std::vector<Observation>::const_iterator>
lineAndReading(const DrawnAndRead& both, const std::string& text) {
  const auto drawn = std::find_if(
      both.chat.lines.begin(), both.chat.lines.end(),
      [&](const render::TextLine& line) { return line.text == text; });
  if (drawn == both.chat.lines.end()) {
    return {drawn, both.observations.end()};
  }
  return {drawn,
          std::find_if(both.observations.begin(), both.observations.end(),
                       [&](const Observation& o) {
                         return intersectionOverUnion(
                                    pixelBox(o, both.chat.image), drawn->box) >
                                0.3;
                       })};
}

TEST_F(RecognizerTest, ReadsALineOfThinStrokesAtTheHeightOfItsGlyphs) {
  const render::VariedChat varied = render::makeVariedChat(25);
  const render::Rendering chat = render::renderChat(
      varied.width, varied.height, varied.conversation, varied.style);
  const auto name = std::find_if(
      chat.lines.begin(), chat.lines.end(),
      [](const render::TextLine& line) { return line.text == "林一一"; });
  ASSERT_NE(name, chat.lines.end());

  const std::vector<Observation> observations =
      recognizer_->recognize(chat.image);

  const auto read = std::find_if(
      observations.begin(), observations.end(), [&](const Observation& o) {
        return intersectionOverUnion(pixelBox(o, chat.image), name->box) > 0.3;
      });
  ASSERT_NE(read, observations.end());
  EXPECT_EQ(read->best->text, "林一一");
  EXPECT_GE(pixelBox(*read, chat.image).height, 11);
}

// A sender's name in light grey: its thin strokes lie closer to the
// background than the ink of dark text, and the detection model gives the
// level strokes of "林一一" no box. Its box must take in the whole name, and
// the rules must see those strokes as ink (or "Amy Chen" gets a row of dots
// between letters, and the capital of "Sally W" no capitals' height).
TEST_F(RecognizerTest, ReadsALightGreyNameWhole) {
  using Antialias = render::TextDrawing::Antialias;
  using Hinting = render::TextDrawing::Hinting;
  const std::vector<VariedLine> cases = {
      {4000200,
       {Antialias::SubpixelRgb, Hinting::None, "AR PL UMing CN"},
       "林一一"},
      {4000286,
       {Antialias::Grey, Hinting::Slight, "Noto Sans CJK SC"},
       "林一一"},
      {4000150,
       {Antialias::SubpixelRgb, Hinting::None, "AR PL UMing CN"},
       "Amy Chen"},
      {4000350,
       {Antialias::SubpixelRgb, Hinting::Slight, "WenQuanYi Micro Hei"},
       "Sally W"},
  };
  for (const VariedLine& c : cases) {
    SCOPED_TRACE(c.seed);
    const DrawnAndRead both = drawAndRead(*recognizer_, c);
    const auto [drawn, read] = lineAndReading(both, c.line);
    ASSERT_NE(drawn, both.chat.lines.end());
    ASSERT_NE(read, both.observations.end());
    EXPECT_EQ(read->best->text, c.line);
    const platform::Rect box = pixelBox(*read, both.chat.image);
    EXPECT_GE(box.x + box.width, drawn->box.x + drawn->box.width - 1)
        << "the box ends short";
  }
}

// A message's last line of one or two thin or slanted glyphs: the
// detection model finds none of these lines ("——", "一。"), or finds it
// and the recognition model reads it alone as too doubtful to keep
// ("一？"). Each is read after the start of the line above it, and settled
// against that line's ink.
TEST_F(RecognizerTest, ReadsAShortLastLineOfThinStrokes) {
  using Antialias = render::TextDrawing::Antialias;
  using Hinting = render::TextDrawing::Hinting;
  const std::vector<VariedLine> cases = {
      {4000151,
       {Antialias::SubpixelRgb, Hinting::None, "WenQuanYi Micro Hei"},
       "——"},
      {4000266, {Antialias::Grey, Hinting::Slight, "AR PL UMing CN"}, "——"},
      {4000312,
       {Antialias::SubpixelRgb, Hinting::None, "WenQuanYi Micro Hei"},
       "一。"},
      {4000280,
       {Antialias::Grey, Hinting::Slight, "WenQuanYi Micro Hei"},
       "一？"},
      // Told from "√" by its strokes' weight against the line above's.
      {4000034,
       {Antialias::SubpixelRgb, Hinting::None, "WenQuanYi Micro Hei"},
       "✔"},
      // Under a line whose box the detection model drew over its top.
      {4000102,
       {Antialias::SubpixelRgb, Hinting::Slight, "WenQuanYi Micro Hei"},
       "✔"},
      // AR PL UMing's bitmap "√" right under the line above, whose glyphs'
      // bottoms its image holds: read with them, it was "严".
      {4000316,
       {Antialias::SubpixelRgb, Hinting::Slight, "AR PL UMing CN"},
       "√"},
  };
  for (const VariedLine& c : cases) {
    SCOPED_TRACE(c.seed);
    const DrawnAndRead both = drawAndRead(*recognizer_, c);
    const auto [drawn, read] = lineAndReading(both, c.line);
    ASSERT_NE(drawn, both.chat.lines.end());

    ASSERT_EQ(both.observations.size(), both.chat.lines.size())
        << "no extra box";
    ASSERT_NE(read, both.observations.end());
    EXPECT_EQ(read->best->text, c.line);
  }
}

// A line's box follows a row of full stops past blanks wider than those
// between a word's letters (AR PL UMing sets its full stops half a font
// size apart), but not onto the tops of the glyphs of the line under it.
TEST_F(RecognizerTest, ReadsARowOfDotsToItsLastDot) {
  using Antialias = render::TextDrawing::Antialias;
  using Hinting = render::TextDrawing::Hinting;
  const std::vector<VariedLine> cases = {
      {4000387,
       {Antialias::SubpixelRgb, Hinting::None, "AR PL UMing CN"},
       "Good if call..."},
      {4000338,
       {Antialias::Grey, Hinting::Slight, "AR PL UMing CN"},
       "好的,辛苦一下249机场论文 19537633339..."},
      {4000330,
       {Antialias::SubpixelRgb, Hinting::Slight, "AR PL UMing CN"},
       "fine, tonight CSS class.公司密码觉得"},
  };
  for (const VariedLine& c : cases) {
    SCOPED_TRACE(c.seed);
    const DrawnAndRead both = drawAndRead(*recognizer_, c);
    const auto [drawn, read] = lineAndReading(both, c.line);
    ASSERT_NE(drawn, both.chat.lines.end());
    ASSERT_NE(read, both.observations.end());
    EXPECT_EQ(withoutSpaces(read->best->text), withoutSpaces(c.line));
  }
}

// What stands alone on a message's last line under its text: an emoji
// gives no box of its own, one ideograph is read.
TEST_F(RecognizerTest, ReadsNothingOnAnEmojiAloneOnAMessagesLastLine) {
  using Kind = render::Message::Kind;
  const std::string firstLine = "明天下午三点开会大家记得";  // fills a line
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {firstLine + "😀", {firstLine}},
      {firstLine + "带😀", {firstLine, "带"}},
  };
  for (const auto& [drawn, read] : cases) {
    SCOPED_TRACE(drawn);
    const render::Rendering chat =
        render::renderChat(360, 200, {"", {{Kind::Outgoing, "", drawn}}});
    ASSERT_EQ(chat.lines.size(), 2u) << "the message wraps";

    const std::vector<Observation> observations =
        recognizer_->recognize(chat.image);

    ASSERT_EQ(observations.size(), read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(observations[i].best->text, read[i]);
    }
  }
}

TEST_F(RecognizerTest, ReadsATitleStripAsOneLine) {
  const std::string title = "Design Review 设计评审";
  const render::Rendering strip = render::renderTitleStrip(650, title);

  const std::vector<Observation> observations =
      recognizer_->recognize(strip.image);

  ASSERT_EQ(observations.size(), 1u);
  const std::string& text = observations.front().best->text;
  EXPECT_EQ(withoutSpaces(text), withoutSpaces(title));
  EXPECT_TRUE(text.starts_with("Design Review"))
      << "the word space is kept: " << text;
  // Normalized, origin bottom-left: a line in the middle of the strip lies
  // well inside it, near its left edge.
  const platform::Rect& box = observations.front().boundingBox;
  EXPECT_GT(box.y, 0.1);
  EXPECT_LT(box.y + box.height, 0.9);
  EXPECT_LT(box.x, 0.05);
}

TEST_F(RecognizerTest, FindsNothingInPicturesWithoutText) {
  const render::Rendering emptyChat = render::renderChat(500, 300, {"", {}});
  for (const platform::Image& image :
       {emptyChat.image, platform::Image::blank(320, 200),
        platform::Image::blank(0, 0)}) {
    EXPECT_TRUE(recognizer_->recognize(image).empty())
        << image.width() << "x" << image.height();
  }
}

TEST_F(RecognizerTest, ReadsACropOfALargerPicture) {
  // Crops are views into the larger bitmap, with its row stride.
  const render::Rendering chat = render::renderChat(
      640, 200,
      {"", {{render::Message::Kind::Outgoing, "", "明天下午三点开会"}}});
  const auto& line = chat.lines.front();
  const auto crop =
      platform::crop(chat.image, {line.box.x - 30, line.box.y - 20,
                                  line.box.width + 60, line.box.height + 40});
  ASSERT_TRUE(crop.has_value());

  const std::vector<Observation> observations = recognizer_->recognize(*crop);

  ASSERT_EQ(observations.size(), 1u);
  EXPECT_EQ(observations.front().best->text, "明天下午三点开会");
}

// A recognition whose deadline has passed runs no model and says so; the
// next one, given time, reads as before.
TEST_F(RecognizerTest, StopsAtItsDeadlineAndReadsAgainAfter) {
  const render::Rendering chat = render::renderChat(
      400, 120,
      {"", {{render::Message::Kind::Outgoing, "", "明天下午三点开会"}}});
  try {
    (void)recognizer_->recognize(chat.image, std::chrono::steady_clock::now());
    ADD_FAILURE() << "recognized after the deadline";
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.description(), platform::kRecognitionTimedOut);
  }
  const std::vector<Observation> observations = recognizer_->recognize(
      chat.image, std::chrono::steady_clock::now() + std::chrono::minutes(1));
  ASSERT_EQ(observations.size(), 1u);
  ASSERT_TRUE(observations.front().best.has_value());
  EXPECT_EQ(observations.front().best->text, "明天下午三点开会");
}

// A model folder with one file missing or broken makes a platform error
// that names the file in Chinese.
TEST(RecognizerModelsTest, ReportsAMissingOrBrokenFileByName) {
  const std::filesystem::path models = ppocr::defaultModelDirectory();
  const std::vector<std::string> files = {ppocr::model_files::kDetection,
                                          ppocr::model_files::kRecognition,
                                          ppocr::model_files::kCharacters};
  struct Case {
    std::string file;
    bool broken;  // present but not a model; otherwise missing
    std::string expected;
  };
  const std::vector<Case> cases = {
      {files[0], false, "找不到文字识别模型文件"},
      {files[1], false, "找不到文字识别模型文件"},
      {files[2], false, "找不到文字识别字符表"},
      {files[1], true, "无法加载文字识别模型"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "ppocr-models";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const std::string& file : files) {
      if (file != c.file) {
        std::filesystem::create_symlink(models / file, folder / file);
      } else if (c.broken) {
        std::ofstream(folder / file) << "not a model";
      }
    }
    try {
      ppocr::Recognizer recognizer(folder);
      ADD_FAILURE() << "no error";
    } catch (const platform::PlatformError& e) {
      EXPECT_NE(e.description().find(c.expected), std::string::npos)
          << e.description();
      EXPECT_NE(e.description().find(c.file), std::string::npos)
          << e.description();
    }
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
