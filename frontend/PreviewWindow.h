// The colour preview window: a fixed sample of the page's track
// table, coloured from the main window's five swatches each time the window
// becomes active.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

class QPushButton;

namespace quillora {

class ColorLabel;

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  // The main window's swatches rgb1 to rgb5: Background, Text, Table BG,
  // Highlight BG, Highlight Text.
  using Swatches = std::array<QPointer<ColorLabel>, 5>;

  explicit PreviewWindow(const Swatches& swatches, QWidget* parent = nullptr);

  // Copies the swatches' colours onto the sample (the activation handler).
  void copyColors();

 protected:
  bool event(QEvent* event) override;

 private:
  void createControls();

  Swatches swatches_;
  ColorLabel* panel_ = nullptr;             // the panel: page background
  std::array<ColorLabel*, 6> headCells_{};  // head cells and number cells
  std::array<ColorLabel*, 6> bodyCells_{};  // title and length cells
  QPushButton* okButton_ = nullptr;         // OK
};

}  // namespace quillora
