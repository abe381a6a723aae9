#include "frontend/PreviewWindow.h"

#include <QEvent>
#include <QPushButton>

#include "frontend/ColorLabel.h"
#include "frontend/Twips.h"
#include "frontend/WindowKeys.h"

namespace quillora {

namespace {

enum Swatch { kBackground, kText, kTable, kHighlight, kHighlightText };

struct Cell {
  const char* caption;
  int left;
  int top;
  int width;
};

}  // namespace

PreviewWindow::PreviewWindow(const Swatches& swatches, QWidget* parent)
    : QWidget(parent), swatches_(swatches) {
  createControls();
}

void PreviewWindow::createControls() {
  setObjectName(QStringLiteral("Form2"));
  setAttribute(Qt::WA_DeleteOnClose);  // the close box discards the window
  setWindowTitle(tr("Preview Colors"));
  setClientSizeInTwips(this, 3960, 2280);

  // The panel first, so that the cells lie on top of it.
  panel_ = new ColorLabel(this);
  panel_->setObjectName(QStringLiteral("Label1"));
  panel_->setOpaque(true);
  placeInTwips(panel_, 120, 120, 3735, 1575);

  const Cell heads[6] = {{"Track", 360, 240, 495},   {"Title", 960, 240, 1815},
                         {"Length", 2880, 240, 735}, {"1", 360, 600, 495},
                         {"2", 360, 960, 495},       {"3", 360, 1320, 495}};
  const Cell cells[6] = {{"Random Band - Track 1", 960, 600, 1815},
                         {"Random Band - Track 2", 960, 960, 1815},
                         {"Random Band - Track 3", 960, 1320, 1815},
                         {"5:24", 2880, 600, 735},
                         {"2:18", 2880, 960, 735},
                         {"7:47", 2880, 1320, 735}};
  auto makeCell = [this](const QString& name, const Cell& cell, Qt::Alignment alignment) {
    auto* label = new ColorLabel(this);
    label->setObjectName(name);
    label->setText(QString::fromLatin1(cell.caption));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setOpaque(true);
    placeInTwips(label, cell.left, cell.top, cell.width, 255);
    return label;
  };
  for (std::size_t i = 0; i < 6; ++i) {
    headCells_[i] = makeCell(QStringLiteral("Label2_%1").arg(i), heads[i], Qt::AlignHCenter);
  }
  for (std::size_t i = 0; i < 6; ++i) {
    bodyCells_[i] = makeCell(QStringLiteral("Label3_%1").arg(i), cells[i], Qt::AlignLeft);
    // A little room before the text, as a table cell has.
    indentInTwips(bodyCells_[i], 30);
  }

  okButton_ = new QPushButton(tr("OK"), this);
  okButton_->setObjectName(QStringLiteral("Command1"));
  okButton_->setAutoDefault(true);  // Return and keypad Enter press it
  placeInTwips(okButton_, 2640, 1800, 1215, 375);
  connect(okButton_, &QPushButton::clicked, this, &QWidget::hide);
  pressOnEscape(okButton_);
}

void PreviewWindow::copyColors() {
  // Each assignment reads its swatch afresh, in a fixed order: panel, cells, then text.
  auto colorOf = [this](Swatch swatch) {
    const ColorLabel* label = swatches_[swatch];
    return label != nullptr ? label->backColor() : panel_->backColor();
  };
  panel_->setBackColor(colorOf(kBackground));
  for (ColorLabel* cell : headCells_) cell->setBackColor(colorOf(kHighlight));
  for (ColorLabel* cell : bodyCells_) cell->setBackColor(colorOf(kTable));
  for (ColorLabel* cell : headCells_) cell->setForeColor(colorOf(kHighlightText));
  for (ColorLabel* cell : bodyCells_) cell->setForeColor(colorOf(kText));
}

bool PreviewWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) copyColors();
  return QWidget::event(event);
}

}  // namespace quillora
