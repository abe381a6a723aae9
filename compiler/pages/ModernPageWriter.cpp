/*
 * Builds the modern HTML page and the numbers its style sheet needs. modernRootStyle checks each
 * colour and turns the settings and column widths into custom properties. writeModernStart and
 * writeModernEnd write everything around the table's rows, and the index page uses them too.
 * ModernPageWriter works out its name, totals text and style once in its constructor, writes the
 * head, writes one row for each openRow/closeRow pair while tallying the rows in written_, and at
 * the foot checks that tally against the totals counted in the earlier pass.
 */
#include "compiler/pages/ModernPageWriter.h"

#include <algorithm>
#include <array>

#include "ModernPageAssets.h"
#include "Version.h"
#include "compiler/FileTypes.h"
#include "compiler/PageColors.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/readers/PlaylistReader.h"
#include "compiler/text/PageText.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

namespace {

// The column heads, in the table's order; Start only with start times.
constexpr std::array<std::string_view, 4> kHeads{"Track", "Title", "Length", "Start"};

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The track column is sized from the track count, the length column from the longest track, and
// the start column from the total known length.
std::string rootStyle(const PageSettings& settings, const PlaylistTotals& totals) {
  return modernRootStyle(settings, {columnWidth(std::to_string(totals.tracks()), kHeads[0]),
                                    columnWidth(lengthText(totals.longestSeconds()), kHeads[2]),
                                    columnWidth(lengthText(totals.knownSeconds()), kHeads[3])});
}

// Reserves room for the longest length text, lets putLengthText write straight into it, then
// commits only the bytes it wrote, so no temporary string is built.
void putLength(LineWriter& out, std::int64_t seconds) {
  char* const start = out.room(kLengthTextMax);
  out.added(static_cast<std::size_t>(putLengthText(start, seconds) - start));
}

}  // namespace

// Counts in half digits, with a colon as one and any other byte as two, and takes the head's width
// if that is wider, plus one digit. For example, "1:23:45" is 5×2+2 = 12 halves; the head "Length"
// gives 12 too; (12+2)/2 gives "7ch".
std::string columnWidth(std::string_view longestText, std::string_view head) {
  std::size_t halves = 0;
  for (char c : longestText) halves += c == ':' ? 1 : 2;
  return std::to_string((std::max(halves, 2 * head.size()) + 2) / 2) + "ch";
}

std::string modernRootStyle(const PageSettings& settings, const ColumnWidths& widths) {
  std::string style = ":root{";
  // The first colour that fails throws, before any of the style is used.
  for (const PageColor* color : kColorsInPageOrder) {
    const std::string& value = settings.*color->field;
    if (!styleSheetColor(value)) {
      // The colour is named as the window's rows name it before it is chosen.
      throw ModernPageError("the " + std::string(color->placeholder) + " colour " + excerpt(value) +
                            " cannot go into the modern page: write it as #RRGGBB");
    }
    style += std::string(color->styleProperty) + ":" + value + ";";
  }
  // A table of fixed layout takes its column widths from here instead of
  // measuring every row, which keeps a huge page quick to lay out.
  style +=
      "--track:" + widths.first + ";--length:" + widths.third + ";--start:" + widths.fourth + ";";
  // The page's margins place it; no alignment chosen centres it, as the
  // classic page does.
  const std::string_view align = settings.tableAlign;
  // Any value other than "left" or "right", including an empty one, centres the table.
  style += align == "left"    ? "--left:0;--right:auto}"
           : align == "right" ? "--left:auto;--right:0}"
                              : "--left:auto;--right:auto}";
  return style;
}

// "#abc" and "#aabbccdd" pass, "#abcde" fails on its count, "red" passes, and "" or "rgb(0,0,0)"
// fail.
bool styleSheetColor(std::string_view color) {
  if (color.starts_with('#')) {
    const std::string_view digits = color.substr(1);
    const std::size_t n = digits.size();
    return (n == 3 || n == 4 || n == 6 || n == 8) &&
           std::all_of(digits.begin(), digits.end(), isHexDigit);
  }
  return !color.empty() && std::all_of(color.begin(), color.end(), isLetter);
}

std::string playlistName(const PlaylistTotals& totals, std::string_view listPath) {
  if (totals.title()) return *totals.title();
  // When there is no '/', npos + 1 wraps to 0, so the whole path is used.
  return std::string(withoutExtension(listPath.substr(listPath.find_last_of('/') + 1)));
}

// The colours are checked while rootStyle_ is built here, so a bad colour throws before anything
// reaches the page.
ModernPageWriter::ModernPageWriter(LineWriter& out, const PageSettings& settings,
                                   const PlaylistTotals& totals)
    : out_(out),
      totals_(totals),
      rootStyle_(rootStyle(settings, totals)),
      name_(pageText(playlistName(totals, settings.listPath))),
      totalsText_(pageText(totalsText(totals))),
      startTimes_(settings.startTimes) {}

// A last line without "\n" is still ended, a trailing "\n" adds no empty line, and "a\n\nb" gives
// three lines.
void writeTextLines(LineWriter& out, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out << text.substr(0, end);
    out.endLine();
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

// Name and totals go in as given, so the caller must have escaped them already.
void writeModernStart(LineWriter& out, const ModernFrame& frame) {
  const std::string_view name = frame.name, description = frame.totals;
  writeTextLines(out,
                 "<!DOCTYPE html>\n"
                 "<html lang=\"en\">\n"
                 "<head>\n"
                 "<meta charset=\"utf-8\">\n"
                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
  out << "<title>" << name << "</title>";
  out.endLine();
  out << "<meta name=\"description\" content=\"" << name << ": " << description << ".\">";
  out.endLine();
  // An empty icon of its own, so the browser asks the server for none.
  writeTextLines(out, "<link rel=\"icon\" href=\"data:,\">\n<style>\n");
  out << frame.rootStyle;
  out.endLine();
  writeTextLines(out, kModernPageStyle);
  writeTextLines(out, frame.extraStyle);
  writeTextLines(out, "</style>\n</head>\n<body>\n<main>\n");
  out << "<h1>" << name << "</h1>";
  out.endLine();
  out << "<table>";
  out.endLine();
  out << "<caption>" << frame.totals << "</caption>";
  out.endLine();
  out << "<thead>";
  out.endLine();
  out << "<tr>";
  for (std::string_view head : frame.heads) out << "<th scope=\"col\">" << head << "</th>";
  out << "</tr>";
  out.endLine();
  out << "</thead>";
  out.endLine();
  // A table body holds rows; a playlist without tracks gives none.
  if (frame.hasRows) {
    out << "<tbody>";
    out.endLine();
  }
}

void writeModernEnd(LineWriter& out, bool hasRows) {
  if (hasRows) {
    out << "</tbody>";
    out.endLine();
  }
  writeTextLines(out, "</table>\n</main>\n<footer>\n");
  out << "<p>This page was made with <a href=\"" << creditLink << "\">Quillora " << kVersion
      << "</a></p>";
  out.endLine();
  writeTextLines(out, "</footer>\n<script>\n");
  writeTextLines(out, kModernPageScript);
  writeTextLines(out, "</script>\n</body>\n</html>\n");
}

void ModernPageWriter::writeHead() {
  // The Start head is included only when start times are shown.
  const std::span<const std::string_view> heads(kHeads.data(), startTimes_ ? 4 : 3);
  writeModernStart(out_, {name_, totalsText_, rootStyle_, heads, totals_.tracks() != 0});
}

void ModernPageWriter::openRow(std::string_view title) {
  written_.openRow(title);
  out_ << "<tr><td>" << written_.tracks() << "</td><td>";
  writePageText(out_, title);
}

void ModernPageWriter::moreTitle(std::string_view piece) { writePageText(out_, piece); }

// written_ tallies each closed row so that writeFoot can compare it with the earlier count.
void ModernPageWriter::closeRow(std::int64_t seconds) {
  written_.closeRow(seconds);
  out_ << "</td><td>";
  putLength(out_, seconds);
  out_ << "</td>";
  if (startTimes_) {
    out_ << "<td>";
    // The start cell shows where this row begins, before its own length is added. With lengths 200
    // and 185, rows start at 0:00 and 3:20, and the next at 385 seconds.
    if (nextStart_) putLength(out_, *nextStart_);
    out_ << "</td>";
    // A negative, unknown length clears the start, and once cleared it stays empty for every later
    // row.
    nextStart_ = seconds < 0 || !nextStart_ ? std::nullopt : addSeconds(*nextStart_, seconds);
  }
  out_ << "</tr>";
  out_.endLine();
}

void ModernPageWriter::writeFoot() {
  // A mismatch throws before the closing markup is written, so the page is left unfinished.
  if (!(written_ == totals_)) {
    throw ModernPageError(
        "the playlist changed while its page was written; compile again to see it whole");
  }
  writeModernEnd(out_, totals_.tracks() != 0);
}

}  // namespace quillora
