#include "compiler/pages/IndexPage.h"

#include <algorithm>
#include <array>
#include <map>

#include "compiler/pages/ModernPageWriter.h"
#include "compiler/text/PageText.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

namespace {

// In the modern page's column places: figures first, third and fourth.
constexpr std::array<ColumnHead, 4> kHeads{{{"#", "Number"}, {"Playlist"}, {"Length"}, {"Tracks"}}};

// What tells a page apart from others of the same name: the playlist's path
// inside the folder, else its link without ".html".
std::string_view placeOf(const IndexEntry& entry) {
  if (!entry.place.empty()) return entry.place;
  const std::string_view link = entry.link;
  return link.ends_with(".html") ? link.substr(0, link.size() - 5) : link;
}

}  // namespace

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
  // A length that is not wholly known (some or all of its tracks' lengths
  // unknown) says "at least" with a sign before its figures, which the
  // column makes room for.
  const bool anyInexact = std::any_of(entries.begin(), entries.end(), [](const IndexEntry& entry) {
    return !entry.totals.exact();
  });
  const std::size_t lengths = figuresWidth((anyInexact ? "0:" : "") + lengthText(longest));
  const std::size_t counts = figuresWidth(std::to_string(mostTracks));
  const std::string style =
      modernRootStyle(settings, {figuresWidth(std::to_string(entries.size())),
                                 std::max(lengths, headWidth(kHeads[2].text)),
                                 std::max(counts, headWidth(kHeads[3].text)), lengths});
  const std::string name = pageText(title);
  const std::string grandTotal =
      pageText(countedText(entries.size(), "playlist", "playlists") + ", " + totalsText(total));
  std::map<std::string_view, int> named;
  for (const IndexEntry& entry : entries) ++named[entry.name];

  writeModernStart(out, {name, grandTotal, style, "Filter playlists", kHeads, !entries.empty()});
  std::uint64_t number = 0;
  for (const IndexEntry& entry : entries) {
    out << "<tr><td>" << ++number << "</td><td><a href=\"" << pageText(linkText(entry.link))
        << "\">";
    writePageText(out, entry.name);
    if (named[entry.name] > 1) {
      out << " <span class=\"place\">(";
      writePageText(out, placeOf(entry));
      out << ")</span>";
    }
    out << "</a></td>";
    // The sign stands outside the cell's text, so the page's script still
    // sorts the column by its figures.
    const PlaylistTotals& totals = entry.totals;
    out << (totals.exact() ? "<td>" : "<td class=\"least\">") << lengthText(totals.knownSeconds())
        << "</td><td>" << totals.tracks() << "</td></tr>";
    out.endLine();
  }
  writeModernEnd(out, !entries.empty());
}

}  // namespace quillora
