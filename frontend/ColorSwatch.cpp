#include "frontend/ColorSwatch.h"

#include <QPainter>

namespace quillora {

ColorSwatch::ColorSwatch(QWidget* parent) : ColorLabel(parent) { setOpaque(true); }

void ColorSwatch::setChosen(bool chosen) {
  chosen_ = chosen;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  const QColor window = palette().color(QPalette::Window);
  if (chosen_) {
    painter.fillRect(inside, window);
  } else {
    // Nothing chosen: the window's own face, crossed by thin lines.
    painter.fillRect(inside, palette().color(QPalette::Button));
    painter.fillRect(inside, QBrush(palette().color(QPalette::Mid), Qt::BDiagPattern));
  }
  // Dark enough to stand out from white and from the window, light enough
  // to stand apart from black.
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace quillora
