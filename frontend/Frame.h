// A frame in the classic manner: its border runs through the middle of its
// title, which sits in a gap of the line, so the title takes only its own
// height above the first row inside. The style's own group box draws the
// border below the title, where the windows' first rows lie.
#pragma once

#include <QGroupBox>

namespace quillora {

class Frame : public QGroupBox {
  Q_OBJECT

 public:
  explicit Frame(const QString& title, QWidget* parent = nullptr);

  // Where the title is drawn.
  QRect titleArea() const;
  // Where controls may lie: inside the border and below the title, a pixel
  // clear of both.
  QRect contentsArea() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillora
