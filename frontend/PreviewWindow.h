// The colour preview window: a fixed sample of the page's track table in
// the main window's colours, alignment and page style, which follows every
// change while the window is open, and a line that warns when one of the
// page's colour pairs is hard to read.
#pragma once

#include <QWidget>
#include <array>

#include "settings/SettingsFile.h"

class QPushButton;

namespace quillora {

class ColorLabel;

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWindow(QWidget* parent = nullptr);

  // Shows the page that `values` make: the swatches' colours, the table's
  // alignment, the page style with its start times, and how readable the
  // colour texts' pairs are.
  void showLook(const SettingsValues& values);

 private:
  void createControls();
  void createClassicSample();
  void createModernSample();
  void readInRowOrder();
  void createContrastLine();
  void arrange(const PageSettings& page);
  void paint(const std::array<std::int32_t, 5>& swatches);
  void warn(const PageSettings& page);

  ColorLabel* panel_ = nullptr;             // the panel: page background
  std::array<ColorLabel*, 6> headCells_{};  // head cells and number cells
  std::array<ColorLabel*, 6> bodyCells_{};  // title and length cells
  // The modern page: its heading and totals, a head row of four cells and
  // three rows of four (number, title, length, start).
  ColorLabel* heading_ = nullptr;
  ColorLabel* totals_ = nullptr;
  std::array<std::array<ColorLabel*, 4>, 4> modernCells_{};
  ColorLabel* contrastLine_ = nullptr;
  QPushButton* okButton_ = nullptr;  // OK
};

}  // namespace quillora
