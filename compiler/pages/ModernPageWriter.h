// The modern page: an HTML5 document in UTF-8 with one style sheet made from
// the chosen colours and alignment, the playlist's name and totals above a
// table of its tracks, optionally each track's start time, a credit line in
// the page's flow and a small script that sorts and filters the rows.
// Written in one pass with flat memory, like the classic page; the totals
// come from a pass through the playlist before (PlaylistTotals).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "compiler/PageSettings.h"
#include "compiler/PlaylistTotals.h"
#include "compiler/pages/RowSink.h"
#include "compiler/text/LineWriter.h"

namespace quillora {

// A colour of the settings that the modern page's style sheet cannot take,
// or a playlist that no longer adds up to the totals counted before.
class ModernPageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether `color` can stand in the style sheet as it is: "#" and three, four,
// six or eight hexadecimal digits, or a colour name of letters only.
bool styleSheetColor(std::string_view color);

// The width of a column of figures in digit widths ("ch"): its longest text
// (a colon about half a digit) or its head word, and half a digit to spare.
std::string columnWidth(std::string_view longestText, std::string_view head);

// The fixed widths of the table's columns of figures: the first, the third
// and the fourth.
struct ColumnWidths {
  std::string first, third, fourth;
};

// The custom properties that the modern style sheet takes: the five colours,
// the column widths and the table's place. Throws ModernPageError when a
// colour cannot go into a style sheet.
std::string modernRootStyle(const PageSettings& settings, const ColumnWidths& widths);

// Writes `text` a line at a time, each ended as the page's lines are.
void writeTextLines(LineWriter& out, std::string_view text);

// The frame of a modern document around its table's rows.
struct ModernFrame {
  std::string_view name;       // title and heading, escaped
  std::string_view totals;     // caption and description, escaped
  std::string_view rootStyle;  // modernRootStyle
  std::span<const std::string_view> heads;
  bool hasRows;
  std::string_view extraStyle = {};  // after the shared style sheet
};
// Everything up to the first row, and everything after the last.
void writeModernStart(LineWriter& out, const ModernFrame& frame);
void writeModernEnd(LineWriter& out, bool hasRows);

// The name at the top of the page: the playlist's own, else its file name
// without the extension.
std::string playlistName(const PlaylistTotals& totals, std::string_view listPath);

class ModernPageWriter : public RowSink {
 public:
  // Throws ModernPageError when a colour cannot go into the style sheet.
  ModernPageWriter(LineWriter& out, const PageSettings& settings, const PlaylistTotals& totals);

  void writeHead();
  // Throws ModernPageError when the rows written do not add up to the
  // totals in the caption: the playlist changed between the two passes.
  void writeFoot();

  void playlistTitle(std::string_view title) override { written_.playlistTitle(title); }
  void openRow(std::string_view title) override;
  void moreTitle(std::string_view piece) override;
  void closeRow(std::int64_t seconds) override;

 private:
  LineWriter& out_;
  const PlaylistTotals& totals_;
  PlaylistTotals written_;
  std::string rootStyle_;   // the custom properties of the style sheet
  std::string name_;        // escaped
  std::string totalsText_;  // escaped
  bool startTimes_;
  // The start of the next row; nothing from the first unknown length on.
  std::optional<std::int64_t> nextStart_ = 0;
};

}  // namespace quillora
