#include "platform/ppocr/read_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <opencv2/imgproc.hpp>
#include <thread>
#include <utility>

#include "platform/ppocr/rules/colour_pictures.h"
#include "platform/ppocr/rules/line_ink.h"
#include "platform/ppocr/rules/line_rules.h"
#include "platform/ppocr/rules/merged_repeats.h"
#include "platform/ppocr/rules/neighbour_lines.h"
#include "platform/ppocr/runtime/shared_work.h"

namespace ppocr {
namespace {

// Where the numbers come from: this program's own, tuned on tools/render's
// chat pictures in Noto Sans CJK SC with greyscale antialiasing, 12 to 16
// px at scale 1 and 2 (the benchmark's tuning set before it varied how the
// text is drawn); PaddleOCR cuts lines at the box and reads them at their
// own proportions.
//
// Lines are read on up to this many threads at once, as many as the
// detection model's (detectionThreads).
constexpr std::size_t kMaxWorkers = 4;
// The detector's boxes hug the glyphs; the model reads better with a little
// room above and below them (measured: 0.15 of the box height on each side
// kept more word spaces than none, more than that takes in the next line).
constexpr float kMargin = 0.15f;
// Room left and right of the box, so that a narrow last (or first) glyph,
// a full stop or an "l", is not lost at the edge of the model's input.
constexpr float kSideMargin = 0.3f;
// Text drawn without antialiasing (LineInk::drawnWithoutAntialiasing),
// which the model reads worse than antialiased text, is blurred by a
// Gaussian of this deviation in pixels before the model reads it: the blur
// spreads each edge over about a pixel, as antialiasing does. Measured on the
// benchmark's tuning set, where AR PL UMing's bitmaps are all such text,
// greyscale cell of that family: 2.91 % of the characters misread
// unblurred, 2.50 to 2.68 % at 0.45 to 0.65 px, 3.42 % at 1 px and 6.99 %
// at 1.4 px, where small glyphs blur into their neighbours. Text drawn
// with antialiasing is read as it is.
constexpr double kTwoToneBlur = 0.55;

// A line at most this many times as wide as high is short: it may read
// better after the line above. This program's own.
constexpr float kMostShortLineWidth = 4;
// A short line is read after this many font sizes of the start of the
// line above it, cut at the first blank column after them: enough for the
// model to see the face and size of the text. This program's own.
constexpr float kContextEms = 3;

// A line's reading, and whether its ink shows narrow glyphs that may have
// merged.
struct Settled {
  ReadLine line;
  bool mayHaveMergedRepeats = false;
};

// The start of the line above, read before a line: its image and its
// band's pixels over the same columns.
struct LineStart {
  cv::Mat pixels;
  cv::Mat band;
};

// The start of `above` to read before `line`: kContextEms font sizes of
// `line`'s, cut at a blank column, at `line`'s height.
LineStart lineStartOf(const LineImage& above, const LineImage& line) {
  const std::vector<bool>& ink = above.ink.columns();
  int cut =
      std::min(above.pixels.cols,
               int(std::ceil(kContextEms * line.boxHeight * kEmPerBoxHeight)));
  while (cut < above.pixels.cols && cut < int(ink.size()) && ink[cut]) ++cut;
  LineStart start{above.pixels.colRange(0, cut), cv::Mat()};
  if (start.pixels.rows != line.pixels.rows) {
    cv::resize(cv::Mat(start.pixels), start.pixels,
               cv::Size(cut, line.pixels.rows), 0, 0, cv::INTER_LINEAR);
  }
  // The band as drawn, without blending its two greys where it is
  // resized.
  if (!above.band.empty() && !line.band.empty() && above.band.cols >= cut) {
    start.band = above.band.colRange(0, cut);
    if (start.band.rows != line.band.rows) {
      cv::resize(cv::Mat(start.band), start.band, cv::Size(cut, line.band.rows),
                 0, 0, cv::INTER_NEAREST);
    }
  }
  return start;
}

// The line read by the model at `stretch` and settled by the rules. A line
// read after `start` (when it has pixels) keeps the characters read on its
// own part, placed in its own image, with the mean of their probabilities
// for its confidence; its characters are settled together with those of
// the start, against the ink of both.
Settled settledAt(const LineReader& reader, const LineImage& line,
                  const LineStart& start, double stretch) {
  const float fontSize = line.boxHeight * kEmPerBoxHeight;
  // The line's own characters settled alone, against its own ink.
  auto settledAlone = [&](std::vector<PlacedCharacter> characters,
                          float confidence) -> Settled {
    LineReading reading{std::move(characters), line.ink, line.boxHeight,
                        fontSize};
    settleLine(reading);
    return {{std::move(reading.text), confidence},
            reading.mayHaveMergedRepeats};
  };
  if (start.pixels.empty()) {
    DecodedLine decoded = reader.read(line.pixels, stretch, line.boxHeight);
    return settledAlone(std::move(decoded.characters), decoded.confidence);
  }
  cv::Mat joined;
  cv::hconcat(start.pixels, line.pixels, joined);
  DecodedLine decoded = reader.read(joined, stretch, line.boxHeight);
  const float offset = float(start.pixels.cols);
  double probabilities = 0;
  std::size_t read = 0;
  for (const PlacedCharacter& character : decoded.characters) {
    if (character.center >= offset && character.probability > 0) {
      probabilities += character.probability;
      ++read;
    }
  }
  const float confidence =
      read == 0 ? 0.0f : float(probabilities / double(read));
  // The characters read on the line's own part, placed in its own image.
  auto ownPart = [&](std::vector<PlacedCharacter>& characters) {
    std::vector<PlacedCharacter> own;
    for (PlacedCharacter& character : characters) {
      if (character.center < offset) continue;
      if (own.empty() && character.text == " ") continue;
      character.center -= offset;
      own.push_back(std::move(character));
    }
    return own;
  };
  // No ink of the start to measure against: the line is settled alone.
  if (start.band.empty()) {
    return settledAlone(ownPart(decoded.characters), confidence);
  }
  cv::Mat bothBands;
  cv::hconcat(start.band, line.band, bothBands);
  const LineInk bothInk(bothBands);
  // The start of the line above is no neighbour of the line's first
  // character: a space stands between them, as at a word's edge.
  std::vector<PlacedCharacter> characters;
  for (PlacedCharacter& character : decoded.characters) {
    if (character.center >= offset &&
        (characters.empty() || characters.back().center < offset)) {
      characters.push_back({" ", offset - 1, 1.0f});
    }
    characters.push_back(std::move(character));
  }
  LineReading both{std::move(characters), bothInk, line.boxHeight, fontSize};
  both.joinedToLineAbove = true;
  settleCharacters(both);
  LineReading reading{ownPart(both.characters), line.ink, line.boxHeight,
                      fontSize};
  reading.mayHaveMergedRepeats = both.mayHaveMergedRepeats;
  settleText(reading);
  return {{std::move(reading.text), confidence}, reading.mayHaveMergedRepeats};
}

// The line read and settled; where its ink shows narrow glyphs that may
// have merged, read once more stretched further, and that reading kept if
// it only puts back repeated characters.
ReadLine readAndSettle(const LineReader& reader, const LineImage& line,
                       const LineStart& start) {
  Settled first = settledAt(reader, line, start, kStretch);
  if (first.mayHaveMergedRepeats) {
    Settled closer = settledAt(reader, line, start, kCloserStretch);
    if (onlyRepeatsAdded(first.line.text, closer.line.text)) {
      return std::move(closer.line);
    }
  }
  return std::move(first.line);
}

}  // namespace

cv::Mat pixelsOf(const platform::Image& image) {
  return cv::Mat(int(image.height()), int(image.width()), CV_8UC4,
                 const_cast<std::uint8_t*>(image.row(0)), image.stride());
}

std::pair<float, float> ownRows(const std::vector<cv::Rect2f>& boxes,
                                std::size_t i) {
  const cv::Rect2f& box = boxes[i];
  float top = box.y;
  float bottom = box.br().y;
  const float middle = box.y + box.height / 2;
  for (std::size_t j = 0; j < boxes.size(); ++j) {
    const cv::Rect2f& other = boxes[j];
    if (j == i || other.x >= box.br().x || other.br().x <= box.x ||
        other.y >= box.br().y || other.br().y <= box.y) {
      continue;
    }
    const float otherMiddle = other.y + other.height / 2;
    if (otherMiddle < middle && other.br().y < bottom) {
      top = std::max(top, (box.y + other.br().y) / 2);
    } else if (otherMiddle > middle && other.y > top) {
      bottom = std::min(bottom, (other.y + box.br().y) / 2);
    }
  }
  return {top, bottom};
}

LineImage lineImageOf(const cv::Mat& bgra, const cv::Rect2f& box,
                      std::optional<std::pair<float, float>> inkRows) {
  const auto [inkTop, inkBottom] =
      inkRows.value_or(std::pair(box.y, box.y + box.height));
  const cv::Rect imageRect(0, 0, bgra.cols, bgra.rows);
  const float side = box.height * kSideMargin;
  const int left = std::max(0, int(std::floor(box.x - side)));
  const int right = int(std::ceil(box.x + box.width + side));
  const float margin = box.height * kMargin;
  const cv::Rect line =
      cv::Rect(cv::Point(left, int(std::floor(box.y - margin))),
               cv::Point(right, int(std::ceil(box.y + box.height + margin)))) &
      imageRect;
  if (line.empty()) {
    return {};
  }
  // The line's own rows, where the rules look at the ink: the margin, and
  // rows a neighbouring line's box shares, could hold glyphs of the
  // neighbouring lines. Both rectangles start at column `left` (clipped to
  // the image alike), so the band's columns are the line's.
  const cv::Rect band =
      cv::Rect(cv::Point(left, int(std::lround(inkTop))),
               cv::Point(right, int(std::lround(inkBottom)))) &
      imageRect;
  // A copy: emoji are painted over, and the fringes of subpixel text
  // folded into its grey, before the model and the rules see the line.
  cv::Mat pixels = bgra(line).clone();
  paintOverColourPictures(pixels, box.height * kEmPerBoxHeight);
  foldColourFringes(pixels);
  cv::Mat bandPixels;
  if (!band.empty()) {
    bandPixels = pixels(cv::Rect(0, band.y - line.y, band.width, band.height) &
                        cv::Rect(0, 0, pixels.cols, pixels.rows));
  }
  LineInk ink(bandPixels);
  // The margin, and rows a neighbouring line's box shares, hold glyphs of
  // the neighbouring lines: the model is not to read them.
  paintOverNeighbourLines(pixels, band.y - line.y, band.br().y - line.y);
  if (ink.drawnWithoutAntialiasing()) {
    // The rules read the ink as drawn; only the model reads the blur.
    cv::Mat blurred;
    cv::GaussianBlur(pixels, blurred, cv::Size(0, 0), kTwoToneBlur);
    pixels = blurred;
  }
  return {pixels, std::move(ink), box.height, bandPixels};
}

std::vector<ReadLine> readLines(const LineReader& reader, const cv::Mat& bgra,
                                const std::vector<TextLine>& lines) {
  std::vector<cv::Rect2f> boxes;
  boxes.reserve(lines.size());
  for (const TextLine& line : lines) boxes.push_back(line.box);
  // The lines are shared out over the cores, the widest (for its height)
  // first: each worker cuts out, reads and settles the next one whenever
  // it is free, so the narrow ones left at the end even the work out. Each
  // writes its own line's result only; a failure on any worker is rethrown
  // here.
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) {
                     return boxes[a].width / boxes[a].height >
                            boxes[b].width / boxes[b].height;
                   });
  std::vector<ReadLine> results(boxes.size());
  const std::size_t workers = std::min<std::size_t>(
      std::max(1u, std::thread::hardware_concurrency()), kMaxWorkers);
  shareWork(order.size(), workers, [&](std::size_t n) {
    const std::size_t i = order[n];
    const LineImage line = lineImageOf(bgra, boxes[i], ownRows(boxes, i));
    if (line.pixels.empty()) {
      return;
    }
    auto readAfterLineAbove = [&] {
      const LineImage above = lineImageOf(bgra, *lines[i].lineAbove);
      return above.pixels.empty()
                 ? ReadLine{}
                 : readAndSettle(reader, line, lineStartOf(above, line));
    };
    if (lines[i].foundUnderLineAbove) {
      results[i] = readAfterLineAbove();
      return;
    }
    results[i] = readAndSettle(reader, line, {});
    // A short line the model reads alone too doubtfully to keep, as it
    // does a lone "一？", may read better after the line above.
    if (results[i].confidence < kMinConfidence && lines[i].lineAbove &&
        boxes[i].width <= kMostShortLineWidth * boxes[i].height) {
      ReadLine afterAbove = readAfterLineAbove();
      if (afterAbove.confidence > results[i].confidence) {
        results[i] = std::move(afterAbove);
      }
    }
  });
  return results;
}

}  // namespace ppocr
