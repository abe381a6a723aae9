// A colour swatch of the main window: a ColorLabel that shows its colour
// inside a thin border, so that white and light greys stand out from the
// window, and that looks empty (hatched) while its row has no colour chosen.
#pragma once

#include "frontend/ColorLabel.h"

namespace quillora {

class ColorSwatch : public ColorLabel {
  Q_OBJECT

 public:
  explicit ColorSwatch(QWidget* parent = nullptr);

  bool isChosen() const { return chosen_; }
  void setChosen(bool chosen);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool chosen_ = false;
};

}  // namespace quillora
