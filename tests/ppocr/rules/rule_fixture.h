// Small synthetic line images for the rules' tests: blocks of ink standing
// for glyphs at known columns, and one rule run on what was read there.

#pragma once

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ppocr/rules/line_reading.h"

namespace rule_fixture {

using ppocr::PlacedCharacter;

inline constexpr float kFontSize = 14;

// The fringes subpixel antialiasing leaves beside a dark stem on white, in
// BGRA: red ahead of the stem, blue behind it.
inline const cv::Scalar kWarmFringe(150, 190, 240, 255);
inline const cv::Scalar kCoolFringe(240, 190, 150, 255);

// A glyph: its text as read, and the columns of its ink (both included).
// Tall glyphs fill rows `top` to `bottom` (2 to 12 unless told) of the
// 16-row band; flat ones are a stroke over rows 7 and 8.
struct Glyph {
  std::string read;
  int from;
  int to;
  bool flat = false;
  int top = 2;
  int bottom = 12;
  int grey = 30;  // of its ink, on white
  // Drawn with subpixel antialiasing: a warm fringe column before the ink
  // and a cool one after it (cut off at the band's edges).
  bool fringed = false;
};

// The glyphs of `under`, then those of `over`, drawn on top of them.
inline std::vector<Glyph> drawnOver(std::vector<Glyph> under,
                                    const std::vector<Glyph>& over) {
  under.insert(under.end(), over.begin(), over.end());
  return under;
}

inline cv::Mat bandOf(const std::vector<Glyph>& glyphs, int width = 64) {
  cv::Mat band(16, width, CV_8UC4, cv::Scalar(255, 255, 255, 255));
  for (const Glyph& glyph : glyphs) {
    const cv::Rect ink =
        glyph.flat ? cv::Rect(glyph.from, 7, glyph.to - glyph.from + 1, 2)
                   : cv::Rect(glyph.from, glyph.top, glyph.to - glyph.from + 1,
                              glyph.bottom - glyph.top + 1);
    band(ink).setTo(cv::Scalar(glyph.grey, glyph.grey, glyph.grey, 255));
    if (glyph.fringed) {
      const cv::Rect inBand(0, 0, band.cols, band.rows);
      band(cv::Rect(ink.x - 1, ink.y, 1, ink.height) & inBand)
          .setTo(kWarmFringe);
      band(cv::Rect(ink.x + ink.width, ink.y, 1, ink.height) & inBand)
          .setTo(kCoolFringe);
    }
  }
  return band;
}

inline std::vector<PlacedCharacter> charactersOf(
    const std::vector<Glyph>& glyphs) {
  std::vector<PlacedCharacter> characters;
  for (const Glyph& glyph : glyphs) {
    characters.push_back(
        {glyph.read, float(glyph.from + glyph.to) / 2.0f, 0.0f});
  }
  return characters;
}

inline std::string textOf(const std::vector<PlacedCharacter>& characters) {
  std::string text;
  for (const PlacedCharacter& character : characters) text += character.text;
  return text;
}

// What a rule left of the line.
struct Settled {
  std::vector<PlacedCharacter> characters;
  std::string text;
  bool mayHaveMergedRepeats = false;
};

// Runs `rule` on `characters` read over `band` (8-bit BGRA; empty for a
// rule that does not look at the ink).
inline Settled settle(ppocr::LineRule rule,
                      std::vector<PlacedCharacter> characters,
                      const cv::Mat& band, float fontSize = kFontSize,
                      float boxHeight = 0) {
  const ppocr::LineInk ink(band);
  ppocr::LineReading line{std::move(characters), ink, boxHeight, fontSize};
  rule(line);
  return {std::move(line.characters), std::move(line.text),
          line.mayHaveMergedRepeats};
}

// A table row for a rule that reads the ink: the characters as the model
// read them, the band's ink, and the text the rule should leave.
struct ReadOnInk {
  const char* name;
  std::vector<PlacedCharacter> read;
  std::vector<Glyph> ink;
  std::string expected;
};

// Runs `rule` on every row, over a band `width` columns wide, and checks
// the text it leaves.
inline void expectSettled(ppocr::LineRule rule,
                          const std::vector<ReadOnInk>& rows, int width = 64) {
  for (const ReadOnInk& row : rows) {
    EXPECT_EQ(textOf(settle(rule, row.read, bandOf(row.ink, width)).characters),
              row.expected)
        << row.name;
  }
}

// Runs `rule`, one that settles the joined text, on `text`.
inline std::string settleText(ppocr::LineRule rule, std::string text) {
  const ppocr::LineInk ink;
  ppocr::LineReading line{{}, ink, 0, kFontSize};
  line.text = std::move(text);
  rule(line);
  return line.text;
}

// The rows of a case table that fail on today's rules, each with the reason:
// they are left out of the loop, and the test reports them as skipped once
// its other rows have run (`if (!known.empty()) GTEST_SKIP() << known;`).
class KnownFailures {
 public:
  // Whether the row is a known failure; if so it is noted, not to be run.
  bool leaveOut(const char* name, const char* reason) {
    if (reason == nullptr) {
      return false;
    }
    rows_ += std::string("\n") + name + ": " + reason;
    return true;
  }
  [[nodiscard]] bool empty() const { return rows_.empty(); }
  friend std::ostream& operator<<(std::ostream& out,
                                  const KnownFailures& known) {
    return out << "rows left out:" << known.rows_;
  }

 private:
  std::string rows_;
};

}  // namespace rule_fixture
