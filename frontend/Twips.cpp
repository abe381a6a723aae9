/*
 * Stores each control's layout in twips as dynamic properties on the widgets and converts to
 * pixels whenever it is applied, so setTwipsScale and placeAgainInTwips can redo every placement
 * from the stored values. The window holds its scale, client size and optional minimum size; each
 * control holds its rectangle, edge flags and indent. applyPlace measures how far the window's
 * size differs from its laid-out client size and moves or stretches a control by that difference.
 */
#include "frontend/Twips.h"

#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace quillora {

namespace {

// Dynamic properties: a window's scale and client size, a control's place
// and indent, all in twips.
constexpr char kScale[] = "quilloraTwipsScale";
constexpr char kClientSize[] = "quilloraClientTwips";
constexpr char kMinimumSize[] = "quilloraMinimumTwips";  // of a window that may be resized
constexpr char kPlace[] = "quilloraTwips";
constexpr char kIndent[] = "quilloraIndentTwips";
constexpr char kEdges[] = "quilloraEdges";

QSize sizeInPixels(const QSize& twips, const QWidget& window);

void applyPlace(QWidget& widget) {
  QRect place = twipsToPixels(widget.property(kPlace).toRect(), widget);
  const int edges = widget.property(kEdges).toInt();
  if (edges != 0) {
    const QWidget& window = *widget.window();
    // The difference is negative where the window is smaller. A client area laid out as 6000 by
    // 4500 twips is 400 by 300 pixels at 96 dpi; a window of 500 by 280 gains 100 and -20, so a
    // kFollowRight button moves 100 pixels right and a kStretchHeight list loses 20 pixels.
    const QSize gained =
        window.size() - sizeInPixels(window.property(kClientSize).toSize(), window);
    if (edges & kFollowRight) place.translate(gained.width(), 0);
    if (edges & kFollowBottom) place.translate(0, gained.height());
    if (edges & kStretchWidth) place.setWidth(place.width() + gained.width());
    if (edges & kStretchHeight) place.setHeight(place.height() + gained.height());
  }
  widget.setGeometry(place);
}

void applyIndent(QWidget& widget) {
  const int pixels =
      twipsToPixels(widget.property(kIndent).toInt(), widget.logicalDpiX(), twipsScale(widget));
  // On the side the text stands at.
  const auto* label = qobject_cast<const QLabel*>(&widget);
  // Only a right-aligned label takes its margin on the right; every other widget, label or not,
  // takes it on the left.
  const bool right = label != nullptr && (label->alignment() & Qt::AlignRight);
  widget.setContentsMargins(right ? 0 : pixels, 0, right ? pixels : 0, 0);
}

// Room the desktop's title bar and borders take around a client area.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

QSize sizeInPixels(const QSize& twips, const QWidget& window) {
  const int scale = twipsScale(window);
  return {twipsToPixels(twips.width(), window.logicalDpiX(), scale),
          twipsToPixels(twips.height(), window.logicalDpiY(), scale)};
}

void applyClientSize(QWidget& window) {
  const QSize size = sizeInPixels(window.property(kClientSize).toSize(), window);
  const QVariant minimum = window.property(kMinimumSize);
  // A window without a minimum size is fixed at its laid-out size.
  if (!minimum.isValid()) {
    window.setFixedSize(size);
    return;
  }
  QSize room = size;
  if (const QScreen* screen = window.screen()) {
    // Without a screen, room stays at the laid-out size and the window starts as laid out.
    room = screen->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight);
  }
  // On a screen smaller still, the controls keep their room rather than overlap.
  const QSize least = sizeInPixels(minimum.toSize(), window);
  window.setMinimumSize(least);
  // The laid-out size is clipped to the room, then grown back to the minimum: 800 by 700 with room
  // 1000 by 600 and minimum 500 by 650 starts at 800 by 650.
  window.resize(size.boundedTo(room).expandedTo(least));
}

}  // namespace

int twipsToPixels(int twips, int dpi, int scalePercent) {
  // Rounded to the nearest pixel, halves away from zero.
  constexpr long long kDivisor = 1440LL * kNaturalScale;
  // Held in long long because the product overflows int: 30000 twips at 192 dpi and 400 percent is
  // about 2.3 billion.
  const long long scaled = static_cast<long long>(twips) * dpi * scalePercent;
  // For example, 100 twips at 96 dpi and 100 percent is 960000 over 144000, about 6.67, which
  // rounds to 7; -100 twips gives -7.
  return static_cast<int>(scaled >= 0 ? (scaled + kDivisor / 2) / kDivisor
                                      : -((-scaled + kDivisor / 2) / kDivisor));
}

int twipsScale(const QWidget& widget) {
  const QVariant scale = widget.window()->property(kScale);
  // A window without a scale property is drawn at kNaturalScale.
  return scale.isValid() ? scale.toInt() : kNaturalScale;
}

QRect twipsToPixels(const QRect& twips, const QWidget& widget) {
  const int dpiX = widget.logicalDpiX();
  const int dpiY = widget.logicalDpiY();
  const int scale = twipsScale(widget);
  const int left = twipsToPixels(twips.x(), dpiX, scale);
  const int top = twipsToPixels(twips.y(), dpiY, scale);
  // One control at 0 with width 25 twips ends at 25, which rounds to 2 pixels at 96 dpi, and a
  // neighbour starting at 25 begins at the same 2, so no gap opens between them.
  return QRect(left, top, twipsToPixels(twips.x() + twips.width(), dpiX, scale) - left,
               twipsToPixels(twips.y() + twips.height(), dpiY, scale) - top);
}

void placeInTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setProperty(kPlace, QRect(left, top, width, height));
  applyPlace(*widget);
}

void followEdges(QWidget* widget, int edges) {
  widget->setProperty(kEdges, edges);
  applyPlace(*widget);
}

void indentInTwips(QWidget* widget, int twips) {
  widget->setProperty(kIndent, twips);
  applyIndent(*widget);
}

void setClientSizeInTwips(QWidget* window, int width, int height) {
  window->setProperty(kClientSize, QSize(width, height));
  applyClientSize(*window);
}

void setResizableClientSizeInTwips(QWidget* window, int width, int height, int minWidth,
                                   int minHeight) {
  // The minimum is stored first because applyClientSize reads it to choose a resizable window over
  // a fixed one.
  window->setProperty(kMinimumSize, QSize(minWidth, minHeight));
  window->setProperty(kClientSize, QSize(width, height));
  applyClientSize(*window);
}

void setTwipsScale(QWidget* window, int scalePercent) {
  window->setProperty(kScale, scalePercent);
  // The client size is applied before the controls are placed again, so their edge gains are
  // measured against the window's new size.
  if (window->property(kClientSize).isValid()) applyClientSize(*window);
  placeAgainInTwips(window);
}

void placeAgainInTwips(QWidget* window) {
  // findChildren searches the whole tree, so controls inside nested containers are placed too;
  // only those with stored twips are touched.
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->property(kPlace).isValid()) applyPlace(*widget);
    if (widget->property(kIndent).isValid()) applyIndent(*widget);
  }
}

}  // namespace quillora
