// The modern page: an HTML5 document in UTF-8 with one style sheet made from
// the chosen colours and alignment, the playlist's name and totals above a
// table of its tracks, optionally each track's start time and each title
// linked to its media with a player, a credit line in the page's flow and a
// small script that sorts and filters the rows and drives the player.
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
// (a colon about half a digit) and half a digit to spare.
std::size_t figuresWidth(std::string_view longestText);
// The width of a column's head in digit widths: its small capitals and the
// room of its sort arrow.
std::size_t headWidth(std::string_view head);

// The fixed widths of the table's columns of figures, in digit widths: the
// first, the third and the fourth (0 where there is none), each as wide as
// its head; and the third on a phone, where the fourth stands below the
// title and the length and the heads reach into the title's: figures only.
struct ColumnWidths {
  std::size_t first, third, fourth, narrow;
};

// The custom properties that the modern style sheet takes: the five colours,
// the column widths and the table's place. Throws ModernPageError when a
// colour cannot go into a style sheet.
std::string modernRootStyle(const PageSettings& settings, const ColumnWidths& widths);

// Writes `text` a line at a time, each ended as the page's lines are.
void writeTextLines(LineWriter& out, std::string_view text);

// A column's head: the text shown and, where that is a sign, the words a
// screen reader says instead.
struct ColumnHead {
  std::string_view text;
  std::string_view spoken = {};
};

// The frame of a modern document around its table's rows.
struct ModernFrame {
  std::string_view name;         // title and heading, escaped
  std::string_view totals;       // caption and description, escaped
  std::string_view rootStyle;    // modernRootStyle
  std::string_view filterLabel;  // what the filter box filters: "Filter titles"
  std::span<const ColumnHead> heads;
  bool hasRows;
  bool player = false;  // the player of the linked tracks, above the table
};
// Everything up to the first row, and everything after the last. The filter
// box and the player stand in the page from the start, so nothing moves when
// the script wakes them; without scripts the page hides them.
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
  void rowLocation(std::string_view location) override;
  bool wantsLocations() const override { return links_; }

 private:
  // The row's line up to its title, in a new table body every so many rows.
  void startRow(std::uint64_t number);
  // The row's cells after its number (and, with links, after its title).
  void writeRowEnd(std::int64_t seconds);
  // With links a row waits for its location, which an M3U gives after the
  // length: it is written when the next one opens, or at the foot.
  void writeWaitingRow();

  LineWriter& out_;
  const PlaylistTotals& totals_;
  PlaylistTotals written_;
  std::string rootStyle_;   // the custom properties of the style sheet
  std::string name_;        // escaped
  std::string totalsText_;  // escaped
  bool startTimes_;
  bool links_;
  std::string listPath_, savePath_;  // where links start from
  // The start of the next row; nothing from the first unknown length on.
  std::optional<std::int64_t> nextStart_ = 0;
  bool titleOpen_ = false;  // the row's title cell is written and still open
  // With links: the row that waits, its title, length and media location.
  bool waiting_ = false;
  std::uint64_t waitingNumber_ = 0;
  std::string waitingTitle_;
  std::int64_t waitingSeconds_ = 0;
  std::optional<std::string> waitingLocation_;
};

}  // namespace quillora
