#include "compiler/pages/ModernPageWriter.h"

#include <algorithm>
#include <array>

#include "ModernPageAssets.h"
#include "Version.h"
#include "compiler/FileTypes.h"
#include "compiler/PageColors.h"
#include "compiler/pages/PageLinks.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/readers/PlaylistReader.h"
#include "compiler/text/PageText.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

namespace {

// The column heads, in the table's order; Start only with start times. The
// track numbers' head is the narrow sign people know from music players.
constexpr std::array<ColumnHead, 4> kHeads{{{"#", "Track"}, {"Title"}, {"Length"}, {"Start"}}};

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string rootStyle(const PageSettings& settings, const PlaylistTotals& totals) {
  const std::size_t lengths = figuresWidth(lengthText(totals.longestSeconds()));
  const std::size_t starts =
      settings.startTimes ? figuresWidth(lengthText(totals.knownSeconds())) : 0;
  return modernRootStyle(
      settings,
      {figuresWidth(std::to_string(totals.tracks())), std::max(lengths, headWidth(kHeads[2].text)),
       settings.startTimes ? std::max(starts, headWidth(kHeads[3].text)) : 0, lengths});
}

// The rows go in groups of this many, each its own table body, which the
// browser lays out only when it comes near the screen.
constexpr std::uint64_t kRowsPerBody = 100;

std::string inDigits(std::size_t width) { return width == 0 ? "0" : std::to_string(width) + "ch"; }

void putLength(LineWriter& out, std::int64_t seconds) {
  char* const start = out.room(kLengthTextMax);
  out.added(static_cast<std::size_t>(putLengthText(start, seconds) - start));
}

}  // namespace

std::size_t figuresWidth(std::string_view longestText) {
  std::size_t halves = 0;
  for (char c : longestText) halves += c == ':' ? 1 : 2;
  return (halves + 2) / 2;
}

std::size_t headWidth(std::string_view head) { return head.size() + 2; }

std::string modernRootStyle(const PageSettings& settings, const ColumnWidths& widths) {
  std::string style = ":root{";
  for (const PageColor* color : kColorsInPageOrder) {
    const std::string& value = settings.*color->field;
    if (!styleSheetColor(value)) {
      // The colour is named as the window's rows name it before it is chosen.
      throw ModernPageError("the " + std::string(color->placeholder) + " colour " + excerpt(value) +
                            " cannot go into the modern page: write it as #RRGGBB");
    }
    style += std::string(color->styleProperty) + ":" + value + ";";
  }
  // Every row is a grid of these fixed widths: no row waits for another to
  // be measured, which keeps a huge page quick to lay out.
  style += "--track:" + inDigits(widths.first) + ";--length:" + inDigits(widths.third) +
           ";--start:" + inDigits(widths.fourth) + ";--narrow:" + inDigits(widths.narrow) + ";";
  // The page's margins place it; no alignment chosen centres it, as the
  // classic page does.
  const std::string_view align = settings.tableAlign;
  style += align == "left"    ? "--left:0;--right:auto}"
           : align == "right" ? "--left:auto;--right:0}"
                              : "--left:auto;--right:auto}";
  return style;
}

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
  return std::string(withoutExtension(listPath.substr(listPath.find_last_of('/') + 1)));
}

ModernPageWriter::ModernPageWriter(LineWriter& out, const PageSettings& settings,
                                   const PlaylistTotals& totals)
    : out_(out),
      totals_(totals),
      rootStyle_(rootStyle(settings, totals)),
      name_(pageText(playlistName(totals, settings.listPath))),
      totalsText_(pageText(totalsText(totals))),
      startTimes_(settings.startTimes),
      links_(settings.links),
      listPath_(settings.listPath),
      savePath_(settings.savePath) {}

void writeTextLines(LineWriter& out, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out << text.substr(0, end);
    out.endLine();
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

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
  // The controls that only the script makes work are hidden without it.
  writeTextLines(
      out,
      "</style>\n"
      "<noscript><style>.filter,.player{display:none}th::after{visibility:hidden}</style>"
      "</noscript>\n"
      "</head>\n<body>\n<main>\n");
  out << "<h1>" << name << "</h1>";
  out.endLine();
  out << "<div class=\"filter\"><label>" << frame.filterLabel
      << " <input type=\"search\"></label><div role=\"status\"></div></div>";
  out.endLine();
  if (frame.player) {
    writeTextLines(out,
                   "<div class=\"player\" role=\"group\" aria-label=\"Player\">"
                   "<button type=\"button\">Previous</button>"
                   "<button type=\"button\">Play</button>"
                   "<button type=\"button\">Next</button>"
                   "<div role=\"status\"></div>"
                   "<audio preload=\"none\"></audio></div>\n");
  }
  out << "<table>";
  out.endLine();
  out << "<caption>" << frame.totals << "</caption>";
  out.endLine();
  out << "<thead>";
  out.endLine();
  out << "<tr>";
  for (const ColumnHead& head : frame.heads) {
    out << "<th scope=\"col\"";
    if (!head.spoken.empty()) out << " aria-label=\"" << head.spoken << "\"";
    out << ">" << head.text << "</th>";
  }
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
  const std::span<const ColumnHead> heads(kHeads.data(), startTimes_ ? 4 : 3);
  writeModernStart(out_, {name_, totalsText_, rootStyle_, "Filter titles", heads,
                          totals_.tracks() != 0, links_});
}

void ModernPageWriter::openRow(std::string_view title) {
  written_.openRow(title);
  if (links_) {
    writeWaitingRow();
    waiting_ = true;
    waitingNumber_ = written_.tracks();
    waitingTitle_.assign(title);
    waitingSeconds_ = kUnknownLength;
    waitingLocation_.reset();
    return;
  }
  startRow(written_.tracks());
  writePageText(out_, title);
  titleOpen_ = true;
}

void ModernPageWriter::moreTitle(std::string_view piece) {
  // A title too long to hold goes out as it comes, without its link.
  if (waiting_) {
    waiting_ = false;
    startRow(waitingNumber_);
    writePageText(out_, waitingTitle_);
    waitingTitle_.clear();
    waitingLocation_.reset();
    titleOpen_ = true;
  }
  writePageText(out_, piece);
}

void ModernPageWriter::rowLocation(std::string_view location) {
  if (waiting_ && !waitingLocation_) waitingLocation_.emplace(location);
}

void ModernPageWriter::closeRow(std::int64_t seconds) {
  written_.closeRow(seconds);
  if (titleOpen_) {
    titleOpen_ = false;
    out_ << "</td>";
    writeRowEnd(seconds);
    return;
  }
  if (waiting_) waitingSeconds_ = seconds;
}

void ModernPageWriter::writeWaitingRow() {
  if (!waiting_) return;
  waiting_ = false;
  startRow(waitingNumber_);
  const std::optional<std::string> link =
      waitingLocation_ ? mediaLink(*waitingLocation_, listPath_, savePath_) : std::nullopt;
  if (link) {
    out_ << "<a href=\"";
    writePageText(out_, *link);
    out_ << "\">";
  }
  writePageText(out_, waitingTitle_);
  out_ << (link ? "</a></td>" : "</td>");
  writeRowEnd(waitingSeconds_);
}

void ModernPageWriter::startRow(std::uint64_t number) {
  if (number % kRowsPerBody == 1 && number != 1) {
    out_ << "</tbody>";
    out_.endLine();
    out_ << "<tbody>";
    out_.endLine();
  }
  out_ << "<tr><td>" << number << "</td><td>";
}

void ModernPageWriter::writeRowEnd(std::int64_t seconds) {
  out_ << "<td>";
  putLength(out_, seconds);
  out_ << "</td>";
  if (startTimes_) {
    out_ << "<td>";
    if (nextStart_) putLength(out_, *nextStart_);
    out_ << "</td>";
    nextStart_ = seconds < 0 || !nextStart_ ? std::nullopt : addSeconds(*nextStart_, seconds);
  }
  out_ << "</tr>";
  out_.endLine();
}

void ModernPageWriter::writeFoot() {
  writeWaitingRow();
  if (!(written_ == totals_)) {
    throw ModernPageError(
        "the playlist changed while its page was written; compile again to see it whole");
  }
  writeModernEnd(out_, totals_.tracks() != 0);
}

}  // namespace quillora
