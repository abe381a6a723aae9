#include "frontend/Twips.h"

#include <QWidget>

namespace quillora {

int twipsToPixels(int twips, int dpi) {
  // Rounded to the nearest pixel, halves away from zero.
  const long long scaled = static_cast<long long>(twips) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440 : -((-scaled + 720) / 1440));
}

void placeInTwips(QWidget* widget, int left, int top, int width, int height) {
  const int dpiX = widget->logicalDpiX();
  const int dpiY = widget->logicalDpiY();
  const int x = twipsToPixels(left, dpiX);
  const int y = twipsToPixels(top, dpiY);
  widget->setGeometry(x, y, twipsToPixels(left + width, dpiX) - x,
                      twipsToPixels(top + height, dpiY) - y);
}

void setClientSizeInTwips(QWidget* window, int width, int height) {
  window->setFixedSize(twipsToPixels(width, window->logicalDpiX()),
                       twipsToPixels(height, window->logicalDpiY()));
}

}  // namespace quillora
