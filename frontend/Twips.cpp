#include "frontend/Twips.h"

#include <QRect>
#include <QWidget>

namespace quillora {

int twipsToPixels(int twips, int dpi) {
  // Rounded to the nearest pixel, halves away from zero.
  const long long scaled = static_cast<long long>(twips) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440 : -((-scaled + 720) / 1440));
}

QRect twipsToPixels(const QRect& twips, const QWidget& widget) {
  const int dpiX = widget.logicalDpiX();
  const int dpiY = widget.logicalDpiY();
  const int left = twipsToPixels(twips.x(), dpiX);
  const int top = twipsToPixels(twips.y(), dpiY);
  return QRect(left, top, twipsToPixels(twips.x() + twips.width(), dpiX) - left,
               twipsToPixels(twips.y() + twips.height(), dpiY) - top);
}

void placeInTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(twipsToPixels(QRect(left, top, width, height), *widget));
}

void setClientSizeInTwips(QWidget* window, int width, int height) {
  window->setFixedSize(twipsToPixels(width, window->logicalDpiX()),
                       twipsToPixels(height, window->logicalDpiY()));
}

}  // namespace quillora
