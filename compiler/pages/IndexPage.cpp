#include "compiler/pages/IndexPage.h"

#include <algorithm>
#include <array>

#include "compiler/pages/ModernPageWriter.h"
#include "compiler/text/PageText.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

namespace {

// In the modern page's column places: figures first, third and fourth.
constexpr std::array<std::string_view, 4> kHeads{"No.", "Playlist", "Length", "Tracks"};

}  // namespace

std::string linkText(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string link;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      link += c;
    } else {
      link += '%';
      link += kHex[byte >> 4];
      link += kHex[byte & 15];
    }
  }
  return link;
}

void writeIndexPage(LineWriter& out, const PageSettings& settings, std::string_view title,
                    const std::vector<IndexEntry>& entries) {
  // The grand total: the tracks of every playlist as one.
  PlaylistTotals total;
  std::int64_t longest = 0;
  std::uint64_t mostTracks = 0;
  for (const IndexEntry& entry : entries) {
    total.add(entry.totals);
    longest = std::max(longest, entry.totals.knownSeconds());
    mostTracks = std::max(mostTracks, entry.totals.tracks());
  }
  const std::string style =
      modernRootStyle(settings, {columnWidth(std::to_string(entries.size()), kHeads[0]),
                                 columnWidth(lengthText(longest), kHeads[2]),
                                 columnWidth(std::to_string(mostTracks), kHeads[3])});
  const std::string name = pageText(title);
  const std::string grandTotal =
      pageText(countedText(entries.size(), "playlist", "playlists") + ", " + totalsText(total));

  writeModernStart(out, {name, grandTotal, style, kHeads, !entries.empty(),
                         ".least::before{content:\"\\2265\\a0\"}\n"});
  std::uint64_t number = 0;
  for (const IndexEntry& entry : entries) {
    out << "<tr><td>" << ++number << "</td><td><a href=\"" << pageText(linkText(entry.link))
        << "\">";
    writePageText(out, entry.name);
    out << "</a></td>";
    // A total of unknown lengths says "at least" outside the cell's text, so
    // the page's script still sorts the column by its figures; one with no
    // known length at all is empty, as an unknown length is.
    const PlaylistTotals& totals = entry.totals;
    if (totals.exact()) {
      out << "<td>" << lengthText(totals.knownSeconds()) << "</td>";
    } else if (totals.knownSeconds() == 0) {
      out << "<td></td>";
    } else {
      out << "<td class=\"least\">" << lengthText(totals.knownSeconds()) << "</td>";
    }
    out << "<td>" << totals.tracks() << "</td></tr>";
    out.endLine();
  }
  writeModernEnd(out, !entries.empty());
}

}  // namespace quillora
