// A label of the classic kind: a back colour and a text colour held as
// colour numbers (ColorNumbers.h), and a click signal. Swatches, the
// preview's cells and the about window's links are ColorLabels.
#pragma once

#include <QLabel>
#include <QStringList>
#include <cstdint>
#include <utility>

namespace quillora {

class ColorLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ColorLabel(QWidget* parent = nullptr);

  // The back colour; shown only by an opaque label.
  std::int32_t backColor() const { return backColor_; }
  void setBackColor(std::int32_t number);

  std::int32_t foreColor() const { return foreColor_; }
  void setForeColor(std::int32_t number);

  // An opaque label fills itself with its back colour; a transparent one
  // shows what lies behind it.
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque);

  // A text wider than the label is shown shortened at this place, with the
  // whole text as tool tip; the text itself stays whole. Qt::ElideNone
  // (the default) cuts it off at the edge.
  void setElideMode(Qt::TextElideMode mode);
  Qt::TextElideMode elideMode() const { return elideMode_; }

  // A hint drawn in the palette's placeholder colour while the label shows
  // no text; the text itself stays empty.
  void setPlaceholderText(const QString& hint);
  const QString& placeholderText() const { return placeholder_; }

  // Texts the label must have room for besides the one it shows, such as
  // the colour texts that replace a colour label's first caption. The
  // windows' font is chosen so that these fit as well (CaptionFit.h).
  void setRoomFor(QStringList texts) { roomFor_ = std::move(texts); }
  const QStringList& roomFor() const { return roomFor_; }

  // A label that Tab reaches and that Return, keypad Enter and Space click,
  // as they press a button; it shows a focus frame while it has the focus.
  void setKeyboardClickable();

  // A link: keyboard-clickable, in the palette's link colour (which follows a
  // dark colour set) and underlined, with a pointing hand over it, and
  // reported to assistive tools as a link (Accessibility.h).
  void makeLink();
  bool isLink() const { return link_; }

  // Clicks the label as the left button would.
  void click() { emit clicked(); }

 signals:
  // A click of the left button: pressed and released over the label.
  void clicked();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyColors();

  std::int32_t backColor_;
  std::int32_t foreColor_;
  bool opaque_ = false;
  bool pressed_ = false;
  bool link_ = false;
  Qt::TextElideMode elideMode_ = Qt::ElideNone;
  QStringList roomFor_;
  QString placeholder_;
};

}  // namespace quillora
