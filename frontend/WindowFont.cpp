#include "frontend/WindowFont.h"

#include <QWidget>
#include <algorithm>

#include "frontend/CaptionFit.h"

namespace quillora {

QFont fitWindowFont(const QFont& desktopFont, std::span<QWidget* const> windows) {
  QFont font = desktopFont;
  const auto fitsAt = [&](qreal points) {
    font.setPointSizeF(points);
    for (QWidget* window : windows) window->setFont(font);
    return std::ranges::all_of(
        windows, [](const QWidget* window) { return clippedCaptions(*window).isEmpty(); });
  };
  for (qreal points : {8.0, 7.5, 7.0, 6.5}) {
    if (fitsAt(points)) return font;
  }
  fitsAt(6.0);  // still readable; the smallest we go
  return font;
}

}  // namespace quillora
