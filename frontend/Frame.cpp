#include "frontend/Frame.h"

#include <QPainter>
#include <QStyle>

#include "frontend/CaptionFit.h"
#include "frontend/Twips.h"

namespace quillora {

namespace {

// Room between the border's left end and the title, and around the title,
// in pixels at the natural scale; they grow with the window.
constexpr int kTitleIndent = 6;
constexpr int kTitleGap = 2;

int scaled(int pixels, const QWidget& widget) {
  return (pixels * twipsScale(widget) + kNaturalScale / 2) / kNaturalScale;
}
// Controls stay this far from the border line and the title.
constexpr int kClearance = 1;

}  // namespace

Frame::Frame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect Frame::titleArea() const {
  const QFontMetrics metrics = fontMetrics();
  return QRect(scaled(kTitleIndent, *this), 0,
               metrics.horizontalAdvance(withoutAccessMarks(title())), metrics.height());
}

QRect Frame::contentsArea() const {
  const int border = 1;
  const int inset = border + kClearance;
  return QRect(QPoint(inset, titleArea().bottom() + 1 + kClearance),
               QPoint(width() - 1 - inset, height() - 1 - inset));
}

void Frame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect title = titleArea();
  painter.save();
  painter.setClipRegion(QRegion(rect()).subtracted(
      title.adjusted(-scaled(kTitleGap, *this), 0, scaled(kTitleGap, *this), 0)));
  painter.setRenderHint(QPainter::Antialiasing);
  // The colour of the style's own frame lines.
  painter.setPen(palette().color(QPalette::Window).darker(140));
  const QRectF border = QRectF(rect()).adjusted(0.5, title.center().y() + 0.5, -0.5, -0.5);
  painter.drawRoundedRect(border, 2, 2);
  painter.restore();
  style()->drawItemText(&painter, title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                        palette(), isEnabled(), this->title(), QPalette::WindowText);
}

}  // namespace quillora
