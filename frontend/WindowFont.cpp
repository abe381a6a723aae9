#include "frontend/WindowFont.h"

#include <QFontInfo>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "frontend/CaptionFit.h"
#include "frontend/Twips.h"

namespace quillora {

namespace {

// How far the windows grow beyond the proportion of the text before they
// give up; and the step they grow by.
constexpr int kLargestScale = 4 * kNaturalScale;
constexpr int kScaleStep = 1;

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
  const auto fitsAt = [&](int scalePercent) {
    chosen.scalePercent = scalePercent;
    for (QWidget* window : windows) applyWindowFont(window, chosen);
    return std::ranges::all_of(
        windows, [](const QWidget* window) { return clippedCaptions(*window).isEmpty(); });
  };
  const qreal points = pointsOf(desktopFont);
  chosen.font.setPointSizeF(points);
  const int proportion = std::max(
      kNaturalScale, static_cast<int>(std::ceil(points / kLayoutPoints * kNaturalScale - 1e-9)));
  for (int scale = proportion; scale <= kLargestScale; scale += kScaleStep) {
    if (!fitsAt(scale)) continue;
    if (scale > proportion) fitsAt(std::min(scale + kScaleSlack, kLargestScale));
    return chosen;
  }
  fitsAt(kLargestScale);  // as large as we go
  return chosen;
}

}  // namespace quillora
