#include "frontend/PreviewWindow.h"

#include <QPushButton>
#include <string>

#include "compiler/PageColors.h"
#include "compiler/check/ColorContrast.h"
#include "frontend/ColorLabel.h"
#include "frontend/ColorNumbers.h"
#include "frontend/Text.h"
#include "frontend/Twips.h"
#include "frontend/WindowKeys.h"

namespace quillora {

namespace {

// The swatch of each colour the sample shows.
constexpr std::size_t kBackground = rowOf(&PageSettings::bgColor);
constexpr std::size_t kText = rowOf(&PageSettings::textColor);
constexpr std::size_t kTable = rowOf(&PageSettings::tableColor);
constexpr std::size_t kHighlight = rowOf(&PageSettings::hlColor);
constexpr std::size_t kHighlightText = rowOf(&PageSettings::hltextColor);

struct Cell {
  const char* caption;
  int left;
  int top;
  int width;
};

// The classic sample's cells, as the table stands centred on the panel.
constexpr Cell kClassicHeads[6] = {{"Track", 360, 240, 495},   {"Title", 960, 240, 1815},
                                   {"Length", 2880, 240, 735}, {"1", 360, 600, 495},
                                   {"2", 360, 960, 495},       {"3", 360, 1320, 495}};
constexpr Cell kClassicCells[6] = {{"Random Band - Track 1", 960, 600, 1815},
                                   {"Random Band - Track 2", 960, 960, 1815},
                                   {"Random Band - Track 3", 960, 1320, 1815},
                                   {"5:24", 2880, 600, 735},
                                   {"2:18", 2880, 960, 735},
                                   {"7:47", 2880, 1320, 735}};

// The classic table's width, from the first column's left to the last one's right.
constexpr int kClassicWidth = 2880 + 735 - 360;

// The panel, and the room the table keeps from its edges when it stands to
// one side.
constexpr int kPanelLeft = 120;
constexpr int kPanelWidth = 3735;
constexpr int kPanelMargin = 60;

// The modern sample: columns (number, title, length, start), with a line
// of one pixel between cells, under a heading and the totals.
constexpr int kModernWidths[4] = {495, 1815, 615, 615};
constexpr int kModernGap = 15;
constexpr int kModernRowTops[4] = {660, 900, 1140, 1380};
constexpr int kModernRowHeight = 225;
constexpr const char* kModernRows[4][4] = {{"Track", "Title", "Length", "Start"},
                                           {"1", "Random Band - Track 1", "5:24", "0:00"},
                                           {"2", "Random Band - Track 2", "2:18", "5:24"},
                                           {"3", "Random Band - Track 3", "7:47", "7:42"}};

// Where a table of `width` twips starts on the panel for an alignment; an
// empty alignment leaves it at the left, as browsers do.
int tableLeft(const std::string& align, int width) {
  if (align == "center") return kPanelLeft + (kPanelWidth - width) / 2;
  if (align == "right") return kPanelLeft + kPanelWidth - kPanelMargin - width;
  return kPanelLeft + kPanelMargin;
}

// What the contrast line says of the pairs that are hard to read.
QString warningFor(const std::vector<HardToRead>& hard) {
  std::string text = "Hard to read, below " + ratioText(kReadableContrast) + ":";
  for (const HardToRead& pair : hard) {
    text += " " + std::string(pair.pair) + " " + ratioText(pair.ratio) + ";";
  }
  text.back() = '.';
  return qText(text);
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent) { createControls(); }

void PreviewWindow::createControls() {
  setObjectName(QStringLiteral("Form2"));
  setAttribute(Qt::WA_DeleteOnClose);  // the close box discards the window
  setWindowTitle(tr("Preview Colors"));
  // The classic window ends at 2280; the contrast line needs four lines.
  setClientSizeInTwips(this, 3960, 2685);

  // The panel first, so that the cells lie on top of it.
  panel_ = new ColorLabel(this);
  panel_->setObjectName(QStringLiteral("Label1"));
  panel_->setOpaque(true);
  panel_->setAccessibleName(tr("Page background"));
  placeInTwips(panel_, kPanelLeft, 120, kPanelWidth, 1575);
  createClassicSample();
  createModernSample();
  readInRowOrder();
  createContrastLine();

  okButton_ = new QPushButton(tr("&OK"), this);
  okButton_->setObjectName(QStringLiteral("Command1"));
  okButton_->setAutoDefault(true);  // Return and keypad Enter press it
  // At the foot of the contrast line, with the window's margin below.
  placeInTwips(okButton_, 2640, 2190, 1215, 375);
  connect(okButton_, &QPushButton::clicked, this, &QWidget::hide);
  pressOnEscape(okButton_);
  okButton_->setAccessibleDescription(tr("Hides the preview"));
  showLook(SettingsValues{});
}

namespace {

ColorLabel* makeCell(QWidget* parent, const QString& name, const QString& caption,
                     Qt::Alignment alignment) {
  auto* label = new ColorLabel(parent);
  label->setObjectName(name);
  label->setText(caption);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setOpaque(true);
  return label;
}

}  // namespace

void PreviewWindow::createClassicSample() {
  for (std::size_t i = 0; i < 6; ++i) {
    headCells_[i] = makeCell(this, QStringLiteral("Label2_%1").arg(i),
                             QString::fromLatin1(kClassicHeads[i].caption), Qt::AlignHCenter);
    bodyCells_[i] = makeCell(this, QStringLiteral("Label3_%1").arg(i),
                             QString::fromLatin1(kClassicCells[i].caption), Qt::AlignLeft);
    // A little room before the text, as a table cell has.
    indentInTwips(bodyCells_[i], 30);
  }
}

void PreviewWindow::createModernSample() {
  heading_ = new ColorLabel(this);
  heading_->setObjectName(QStringLiteral("lblHeading"));
  heading_->setText(tr("My Playlist"));
  QFont bold;
  bold.setBold(true);
  heading_->setFont(bold);
  totals_ = new ColorLabel(this);
  totals_->setObjectName(QStringLiteral("lblTotals"));
  totals_->setText(tr("3 tracks, 15:29"));
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::size_t column = 0; column < 4; ++column) {
      // Numbers, lengths and times stand to the right, titles to the left.
      const Qt::Alignment alignment = column == 1 ? Qt::AlignLeft : Qt::AlignRight;
      ColorLabel* cell = makeCell(this, QStringLiteral("modernCell_%1_%2").arg(row).arg(column),
                                  QString::fromLatin1(kModernRows[row][column]), alignment);
      indentInTwips(cell, 30);
      modernCells_[row][column] = cell;
    }
  }
}

void PreviewWindow::readInRowOrder() {
  // Assistive tools read a window's controls in the order of its children,
  // which raise() sets: each sample row by row, left to right.
  for (std::size_t row = 0; row < 4; ++row) {
    if (row == 0) {
      for (std::size_t head = 0; head < 3; ++head) headCells_[head]->raise();
    } else {
      headCells_[2 + row]->raise();  // the track's number
      bodyCells_[row - 1]->raise();  // its title
      bodyCells_[2 + row]->raise();  // its length
    }
  }
  heading_->raise();
  totals_->raise();
  for (const auto& row : modernCells_) {
    for (ColorLabel* cell : row) cell->raise();
  }
}

void PreviewWindow::createContrastLine() {
  contrastLine_ = new ColorLabel(this);
  contrastLine_->setObjectName(QStringLiteral("lblContrast"));
  contrastLine_->setWordWrap(true);
  contrastLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  contrastLine_->setAccessibleName(tr("Readability"));
  placeInTwips(contrastLine_, kPanelLeft, 1800, 2415, 780);
  // Room for the longest warning: every pair hard to read, at the longest ratio.
  std::vector<HardToRead> worst;
  for (const ColorPair& pair : kColorPairs) worst.push_back({pair.name, 4.49});
  contrastLine_->setRoomFor({warningFor(worst)});
}

void PreviewWindow::showLook(const SettingsValues& values) {
  arrange(values.page);
  paint(values.swatches);
  warn(values.page);
}

void PreviewWindow::arrange(const PageSettings& page) {
  const bool modern = page.style == PageStyle::Modern;
  const std::string& align = page.tableAlign;
  // Classic: the sample as laid out, moved with the table's alignment.
  const int classicShift = tableLeft(align, kClassicWidth) - kClassicHeads[0].left;
  for (std::size_t i = 0; i < 6; ++i) {
    const Cell& head = kClassicHeads[i];
    const Cell& cell = kClassicCells[i];
    placeInTwips(headCells_[i], head.left + classicShift, head.top, head.width, 255);
    placeInTwips(bodyCells_[i], cell.left + classicShift, cell.top, cell.width, 255);
    headCells_[i]->setVisible(!modern);
    bodyCells_[i]->setVisible(!modern);
  }
  // Modern: the start column only when it is chosen. Hidden, it keeps the
  // place it has in a table with it, where the font is measured.
  const auto widthOf = [](std::size_t columns) {
    int width = -kModernGap;
    for (std::size_t column = 0; column < columns; ++column) {
      width += kModernWidths[column] + kModernGap;
    }
    return width;
  };
  const std::size_t columns = page.startTimes ? 4 : 3;
  const int width = widthOf(columns);
  const int left = tableLeft(align, width);
  placeInTwips(heading_, left, 150, width, 255);
  placeInTwips(totals_, left, 405, width, 225);
  heading_->setVisible(modern);
  totals_->setVisible(modern);
  for (std::size_t column = 0; column < 4; ++column) {
    const int start = column < columns ? left : tableLeft(align, widthOf(4));
    const int cellLeft = start + widthOf(column) + kModernGap;
    for (std::size_t row = 0; row < 4; ++row) {
      ColorLabel* cell = modernCells_[row][column];
      placeInTwips(cell, cellLeft, kModernRowTops[row], kModernWidths[column], kModernRowHeight);
      cell->setVisible(modern && column < columns);
    }
  }
}

void PreviewWindow::paint(const std::array<std::int32_t, 5>& swatches) {
  // Head cells and number cells in the highlight pair, the other cells in
  // the table's colour with the text colour, on the page's background: the
  // roles the colours play on the page.
  panel_->setBackColor(swatches[kBackground]);
  for (ColorLabel* cell : headCells_) {
    cell->setBackColor(swatches[kHighlight]);
    cell->setForeColor(swatches[kHighlightText]);
  }
  for (ColorLabel* cell : bodyCells_) {
    cell->setBackColor(swatches[kTable]);
    cell->setForeColor(swatches[kText]);
  }
  for (ColorLabel* words : {heading_, totals_}) {
    words->setBackColor(swatches[kBackground]);
    words->setForeColor(swatches[kText]);
  }
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::size_t column = 0; column < 4; ++column) {
      const bool highlighted = row == 0 || column == 0;
      modernCells_[row][column]->setBackColor(swatches[highlighted ? kHighlight : kTable]);
      modernCells_[row][column]->setForeColor(swatches[highlighted ? kHighlightText : kText]);
    }
  }
}

void PreviewWindow::warn(const PageSettings& page) {
  // Colours never chosen are no colours to judge.
  QStringList unchosen;
  for (const PageColor& color : kPageColors) {
    if (page.*color.field == color.placeholder) unchosen << qText(color.placeholder);
  }
  const std::vector<HardToRead> hard = hardToReadPairs(page);
  if (!unchosen.isEmpty()) {
    contrastLine_->setForeColor(kButtonTextColor);
    contrastLine_->setText(unchosen.size() == static_cast<qsizetype>(kPageColors.size())
                               ? tr("No color is chosen yet.")
                               : tr("Not chosen yet: %1.").arg(unchosen.join(QLatin1String(", "))));
  } else if (hard.empty()) {
    contrastLine_->setForeColor(kButtonTextColor);
    contrastLine_->setText(tr("Every text stands out from its background (4.5:1 or more)."));
  } else {
    constexpr std::int32_t kDarkRed = 0x0000B0;   // red 176, green 0, blue 0
    constexpr std::int32_t kLightRed = 0x8080FF;  // red 255, green 128, blue 128
    // Red that stands out from the window, in a dark colour set too.
    const bool darkWindow = palette().color(QPalette::Window).lightness() < 128;
    contrastLine_->setForeColor(darkWindow ? kLightRed : kDarkRed);
    contrastLine_->setText(warningFor(hard));
  }
  contrastLine_->setAccessibleDescription(contrastLine_->text());
}

}  // namespace quillora
