/*
 * Keeps a label's two colour numbers resolved into palette colours, turns left-button clicks and
 * keyboard activations into clicked(), and paints a placeholder, an elided text or the plain
 * label, with a focus frame on top. The colour numbers are resolved again when the application
 * palette changes, so system colour references follow it.
 */
#include "frontend/ColorLabel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "frontend/Accessibility.h"
#include "frontend/ColorNumbers.h"
#include "settings/SettingsFile.h"

namespace quillora {

ColorLabel::ColorLabel(QWidget* parent)
    : QLabel(parent), backColor_(kButtonFaceColor), foreColor_(kButtonTextColor) {
  // Plain text keeps a caption's characters from being read as markup.
  setTextFormat(Qt::PlainText);
  applyColors();
}

void ColorLabel::setBackColor(std::int32_t number) {
  backColor_ = number;
  applyColors();
}

void ColorLabel::setForeColor(std::int32_t number) {
  foreColor_ = number;
  applyColors();
}

void ColorLabel::setOpaque(bool opaque) {
  opaque_ = opaque;
  // The auto fill paints the Window colour that applyColors() set from backColor_, so the back
  // colour shows only while the label is opaque.
  setAutoFillBackground(opaque);
  update();
}

void ColorLabel::setElideMode(Qt::TextElideMode mode) {
  elideMode_ = mode;
  update();
}

void ColorLabel::applyColors() {
  // System colour references follow the application's palette.
  const QPalette system = QGuiApplication::palette();
  QPalette colors = palette();
  colors.setColor(QPalette::Window, colorForNumber(backColor_, system));
  colors.setColor(QPalette::WindowText, colorForNumber(foreColor_, system));
  setPalette(colors);
}

void ColorLabel::setPlaceholderText(const QString& hint) {
  placeholder_ = hint;
  update();
}

void ColorLabel::setKeyboardClickable() { setFocusPolicy(Qt::StrongFocus); }

void ColorLabel::makeLink() {
  link_ = true;
  setKeyboardClickable();
  // From here the Link role, not foreColor_, gives the text colour, so setForeColor() no longer
  // changes a link's text.
  setForegroundRole(QPalette::Link);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
  describeAgain(this);
}

void ColorLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Only a label that takes focus clicks on these keys; any other label passes them on to QLabel.
  if (focusPolicy() != Qt::NoFocus &&
      (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

bool ColorLabel::event(QEvent* event) {
  if (event->type() == QEvent::ApplicationPaletteChange) applyColors();
  return QLabel::event(event);
}

void ColorLabel::mousePressEvent(QMouseEvent* event) {
  // Pressing any other button clears pressed_, so a right press followed by a left release does
  // not click.
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void ColorLabel::mouseReleaseEvent(QMouseEvent* event) {
  // The release must fall inside the label, so dragging off before releasing cancels the click.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  // clicked() is emitted last, so the label's state is settled before any handler runs.
  if (click) emit clicked();
}

void ColorLabel::paintEvent(QPaintEvent* event) {
  const QRect area = contentsRect();
  const QString whole = text();
  if (whole.isEmpty() && !placeholder_.isEmpty()) {
    QPainter painter(this);
    QPalette hint = palette();
    hint.setColor(QPalette::WindowText, hint.color(QPalette::PlaceholderText));
    const QString shown = fontMetrics().elidedText(placeholder_, Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          hint, isEnabled(), shown, QPalette::WindowText);
  } else if (elideMode_ == Qt::ElideNone ||
             fontMetrics().horizontalAdvance(whole) <= area.width()) {
    setToolTip(QString());
    QLabel::paintEvent(event);
  } else {
    setToolTip(whole);
    QPainter painter(this);
    // elidedText shortens the text to the content width: with ElideRight, a name that is too long
    // ends in an ellipsis at the right edge.
    const QString shown = fontMetrics().elidedText(whole, elideMode_, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
  }
  if (hasFocus()) {
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Drawn however the focus came, so it is always seen where it is.
    focus.state |= QStyle::State_KeyboardFocusChange;
    // The frame uses the whole widget rect, not the contents area, so it surrounds any margins.
    focus.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace quillora
