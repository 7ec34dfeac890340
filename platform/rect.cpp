#include "platform/rect.h"

#include <cmath>

namespace platform {

Rect Rect::standardized() const {
  Rect r = *this;
  if (r.width < 0) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

double Rect::minX() const { return standardized().x; }
double Rect::maxX() const {
  const Rect r = standardized();
  return r.x + r.width;
}
double Rect::minY() const { return standardized().y; }
double Rect::maxY() const {
  const Rect r = standardized();
  return r.y + r.height;
}
double Rect::midY() const {
  const Rect r = standardized();
  return r.y + r.height / 2;
}
double Rect::standardWidth() const { return standardized().width; }
double Rect::standardHeight() const { return standardized().height; }

Rect Rect::integral() const {
  const Rect r = standardized();
  const double left = std::floor(r.x);
  const double top = std::floor(r.y);
  const double right = std::ceil(r.x + r.width);
  const double bottom = std::ceil(r.y + r.height);
  return Rect{left, top, right - left, bottom - top};
}

Rect Rect::normalizedToPixels(double imageWidth, double imageHeight) const {
  return Rect{minX() * imageWidth, (1 - maxY()) * imageHeight,
              standardWidth() * imageWidth, standardHeight() * imageHeight};
}

}  // namespace platform
