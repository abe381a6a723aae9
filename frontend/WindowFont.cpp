#include "frontend/WindowFont.h"

#include <QFontInfo>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "frontend/CaptionFit.h"
#include "frontend/Twips.h"

namespace quillora {

namespace {

// The text size the layouts were made for.
constexpr qreal kLayoutPoints = 8;
// How far the windows grow beyond the proportion of the text before they
// give up; and the step they grow by.
constexpr int kLargestScale = 4 * kNaturalScale;
constexpr int kScaleStep = 5;

qreal pointsOf(const QFont& font) {
  if (font.pointSizeF() > 0) return font.pointSizeF();
  return QFontInfo(font).pointSizeF();  // a font given in pixels
}

}  // namespace

void applyWindowFont(QWidget* window, const WindowFont& chosen) {
  window->setFont(chosen.font);
  setTwipsScale(window, chosen.scalePercent);
}

WindowFont fitWindowFont(const QFont& desktopFont, std::span<QWidget* const> windows) {
  WindowFont chosen{desktopFont, kNaturalScale};
  const auto fitsAt = [&](qreal points, int scalePercent) {
    chosen.font.setPointSizeF(points);
    chosen.scalePercent = scalePercent;
    for (QWidget* window : windows) applyWindowFont(window, chosen);
    return std::ranges::all_of(
        windows, [](const QWidget* window) { return clippedCaptions(*window).isEmpty(); });
  };
  const qreal desktopPoints = pointsOf(desktopFont);
  if (desktopPoints >= kLargeTextPoints) {
    const int proportion = static_cast<int>(
        std::ceil(desktopPoints / kLayoutPoints * kNaturalScale / kScaleStep) * kScaleStep);
    for (int scale = proportion; scale <= kLargestScale; scale += kScaleStep) {
      if (fitsAt(desktopPoints, scale)) return chosen;
    }
    fitsAt(desktopPoints, kLargestScale);  // as large as we go
    return chosen;
  }
  for (qreal points : {8.0, 7.5, 7.0, 6.5}) {
    if (fitsAt(points, kNaturalScale)) return chosen;
  }
  fitsAt(6.0, kNaturalScale);  // still readable; the smallest we go
  return chosen;
}

}  // namespace quillora
