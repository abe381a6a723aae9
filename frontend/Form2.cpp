/*
 * Shows a small sample table in the colours of the main window's five swatches. The constructor
 * keeps pointers to those swatch labels and builds a panel, six header cells, six body cells and
 * an OK button. copyColors() reads each swatch's back colour into the panel, the cell backgrounds
 * and the cell text. It runs on every activation and can also be called directly, so the preview
 * follows swatch changes without keeping colour state of its own.
 */
#include "frontend/Form2.h"

#include <QEvent>
#include <QPushButton>

#include "frontend/ColorLabel.h"
#include "frontend/FormFont.h"
#include "frontend/Twips.h"

namespace quillora {

namespace {

// These index Swatches and must follow the main window's row order, from background to highlight
// text.
enum Swatch { kBackground, kText, kTable, kHighlight, kHighlightText };

struct Cell {
  const char* caption;
  int left;
  int top;
  int width;
};

}  // namespace

Form2::Form2(const Swatches& swatches, QWidget* parent) : QWidget(parent), swatches_(swatches) {
  createControls();
}

void Form2::createControls() {
  setObjectName(QStringLiteral("Form2"));
  setAttribute(Qt::WA_DeleteOnClose);  // the close box discards the window
  setWindowTitle(tr("Preview Colors"));
  setFont(formFont());
  setClientSizeInTwips(this, 3960, 2280);

  // The panel first, so that the cells lie on top of it.
  label1_ = new ColorLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setOpaque(true);
  placeInTwips(label1_, 120, 120, 3735, 1575);

  const Cell heads[6] = {{"Track", 360, 240, 495},   {"Title", 960, 240, 1815},
                         {"Length", 2880, 240, 735}, {"1", 360, 600, 495},
                         {"2", 360, 960, 495},       {"3", 360, 1320, 495}};
  const Cell cells[6] = {{"Random Band - Track 1", 960, 600, 1815},
                         {"Random Band - Track 2", 960, 960, 1815},
                         {"Random Band - Track 3", 960, 1320, 1815},
                         {"5:24", 2880, 600, 735},
                         {"2:18", 2880, 960, 735},
                         {"7:47", 2880, 1320, 735}};
  // Every cell is opaque and 255 twips tall, so its back colour fills the whole cell over the
  // panel.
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
    // The header cells (the column heads and the track numbers) take the highlight colours; the
    // body cells take the table and text colours.
    label2_[i] = makeCell(QStringLiteral("Label2_%1").arg(i), heads[i], Qt::AlignHCenter);
  }
  for (std::size_t i = 0; i < 6; ++i) {
    label3_[i] = makeCell(QStringLiteral("Label3_%1").arg(i), cells[i], Qt::AlignLeft);
    // A little room before the text, as a table cell has.
    label3_[i]->setContentsMargins(twipsToPixels(30, logicalDpiX()), 0, 0, 0);
  }

  command1_ = new QPushButton(tr("OK"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setAutoDefault(false);
  placeInTwips(command1_, 2640, 1800, 1215, 375);
  // OK hides instead of closing, so the window is not deleted and the main window can show the
  // same object again.
  connect(command1_, &QPushButton::clicked, this, &QWidget::hide);
}

void Form2::copyColors() {
  // Each assignment reads its swatch afresh, in a fixed order: panel, cells, then text.
  auto colorOf = [this](Swatch swatch) {
    const ColorLabel* label = swatches_[swatch];
    // A missing swatch falls back to the panel's current colour; for the background, that leaves
    // the panel unchanged.
    return label != nullptr ? label->backColor() : label1_->backColor();
  };
  label1_->setBackColor(colorOf(kBackground));
  for (ColorLabel* cell : label2_) cell->setBackColor(colorOf(kHighlight));
  for (ColorLabel* cell : label3_) cell->setBackColor(colorOf(kTable));
  for (ColorLabel* cell : label2_) cell->setForeColor(colorOf(kHighlightText));
  for (ColorLabel* cell : label3_) cell->setForeColor(colorOf(kText));
}

bool Form2::event(QEvent* event) {
  // The colours are refreshed first, then normal event handling continues.
  if (event->type() == QEvent::WindowActivate) copyColors();
  return QWidget::event(event);
}

}  // namespace quillora
