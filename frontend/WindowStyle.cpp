/*
 * Builds the application style: Fusion inside a proxy that rescales only the check and radio marks
 * and their label spacing by the widget's twips scale. Every other metric stays as Fusion gives
 * it.
 */
#include "frontend/WindowStyle.h"

#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include "frontend/Twips.h"

namespace quillora {

namespace {

class WindowStyle final : public QProxyStyle {
 public:
  WindowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int pixels = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing:
        // Dialogs of Qt's own have no scale and keep the style's sizes.
        if (widget != nullptr) {
          // Rounds to the nearest pixel, with kNaturalScale as 100 percent: a 13-pixel mark at
          // scale 125 gives (1625 + 50) / 100 = 16 pixels.
          return (pixels * twipsScale(*widget) + kNaturalScale / 2) / kNaturalScale;
        }
        break;
      default:
        break;
    }
    return pixels;
  }
};

}  // namespace

QStyle* makeWindowStyle() { return new WindowStyle; }

}  // namespace quillora
