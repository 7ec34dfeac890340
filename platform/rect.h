#pragma once

namespace platform {

// A rectangle of four doubles. Which convention it is in (screen points,
// top-left pixel coordinates, or normalized bottom-left coordinates) is told
// by whoever holds it; the operations below are the same for all three.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  // The same rectangle with non-negative width and height.
  [[nodiscard]] Rect standardized() const;

  // Edges and extents of the standardized rectangle.
  [[nodiscard]] double minX() const;
  [[nodiscard]] double maxX() const;
  [[nodiscard]] double minY() const;
  [[nodiscard]] double maxY() const;
  [[nodiscard]] double midY() const;
  [[nodiscard]] double standardWidth() const;
  [[nodiscard]] double standardHeight() const;

  // Rounded outward to whole numbers: the smaller edges down, the larger
  // edges up, the size recomputed from the rounded edges. Nothing is rounded
  // to the nearest integer first.
  [[nodiscard]] Rect integral() const;

  // This rectangle, normalized to an image (0 to 1, origin at the
  // bottom-left corner, y upward), in pixels of that image with the origin
  // at the top-left corner and y downward. Not rounded.
  [[nodiscard]] Rect normalizedToPixels(double imageWidth,
                                        double imageHeight) const;

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
