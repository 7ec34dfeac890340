#include "platform/ppocr/line_reader.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "platform/platform_error.h"

namespace ppocr {
namespace {

constexpr int kHeight = 48;
// Lines are read in batches of similar width, padded to the widest.
constexpr std::size_t kBatchSize = 1;
// Never narrower than the model's training width ratio of 320:48.
constexpr int kMinWidth = 320;
constexpr int kMaxWidth = 3200;

int scaledWidth(const cv::Mat& line) {
  const double width = std::ceil(double(kHeight) * line.cols / line.rows);
  return std::clamp(int(width), 1, kMaxWidth);
}

}  // namespace

std::vector<ReadLine> LineReader::read(const cv::Mat& bgra,
                                       const std::vector<cv::Rect2f>& boxes) {
  std::vector<cv::Mat> lines;
  lines.reserve(boxes.size());
  const cv::Rect imageRect(0, 0, bgra.cols, bgra.rows);
  for (const cv::Rect2f& box : boxes) {
    const cv::Point topLeft(int(std::floor(box.x)), int(std::floor(box.y)));
    const cv::Point bottomRight(int(std::ceil(box.x + box.width)),
                                int(std::ceil(box.y + box.height)));
    lines.push_back(bgra(cv::Rect(topLeft, bottomRight) & imageRect));
  }
  // Batching lines of similar width wastes the least work on padding.
  std::vector<std::size_t> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return double(lines[a].cols) / lines[a].rows <
           double(lines[b].cols) / lines[b].rows;
  });
  std::vector<ReadLine> results(lines.size());
  for (std::size_t first = 0; first < order.size(); first += kBatchSize) {
    readBatch(lines, order, first, std::min(first + kBatchSize, order.size()),
              results);
  }
  return results;
}

void LineReader::readBatch(const std::vector<cv::Mat>& lines,
                           const std::vector<std::size_t>& order,
                           std::size_t first, std::size_t last,
                           std::vector<ReadLine>& results) {
  int width = kMinWidth;
  for (std::size_t i = first; i < last; ++i) {
    width = std::max(width, scaledWidth(lines[order[i]]));
  }
  const std::size_t count = last - first;
  const std::size_t plane = std::size_t(kHeight) * width;
  // Padding holds 0, the normalized value of a mid grey.
  input_.assign(count * 3 * plane, 0.0f);
  cv::Mat scaled;
  for (std::size_t n = 0; n < count; ++n) {
    const cv::Mat& line = lines[order[first + n]];
    cv::resize(line, scaled, cv::Size(scaledWidth(line), kHeight), 0, 0,
               cv::INTER_LINEAR);
    float* out = input_.data() + n * 3 * plane;
    for (int y = 0; y < scaled.rows; ++y) {
      const std::uint8_t* pixel = scaled.ptr<std::uint8_t>(y);
      for (int x = 0; x < scaled.cols; ++x, pixel += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
          out[c * plane + std::size_t(y) * width + x] = pixel[c] / 127.5f - 1.0f;
        }
      }
    }
  }
  const std::array<std::int64_t, 4> shape = {std::int64_t(count), 3, kHeight,
                                             width};
  Ort::Value output = model_.run(input_, shape);
  const auto outputShape = output.GetTensorTypeAndShapeInfo().GetShape();
  if (outputShape.size() != 3 ||
      std::size_t(outputShape[2]) != characters_.classCount()) {
    throw platform::PlatformError("文字识别模型与字符表不匹配");
  }
  const std::size_t steps = std::size_t(outputShape[1]);
  const std::size_t classes = std::size_t(outputShape[2]);
  const float* probabilities = output.GetTensorData<float>();

  // CTC greedy decoding: the likeliest class at every step; repeats of a
  // class collapse into one character, and the blank (class 0) separates
  // real repeats and is dropped.
  for (std::size_t n = 0; n < count; ++n) {
    ReadLine& result = results[order[first + n]];
    double probabilitySum = 0;
    std::size_t emitted = 0;
    std::size_t previous = 0;
    for (std::size_t t = 0; t < steps; ++t) {
      const float* step = probabilities + (n * steps + t) * classes;
      const std::size_t best = std::size_t(std::max_element(step, step + classes) - step);
      if (best != 0 && best != previous) {
        result.text += characters_.text(best);
        probabilitySum += step[best];
        ++emitted;
      }
      previous = best;
    }
    result.confidence = emitted == 0 ? 0.0f : float(probabilitySum / emitted);
  }
}

}  // namespace ppocr
