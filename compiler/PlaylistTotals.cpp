/*
 * Adds a playlist up as a RowSink: each openRow counts a track and each closeRow adds a length.
 * countTotals runs a reader through a TrackRows built on these totals, then calls finish.
 * totalsText puts the result into words.
 */
#include "compiler/PlaylistTotals.h"

#include <algorithm>
#include <limits>

#include "compiler/pages/TrackRows.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

void PlaylistTotals::playlistTitle(std::string_view title) {
  // Only the first title that is not all spaces and tabs is kept.
  if (title_ || title.find_first_not_of(" \t") == std::string_view::npos) return;
  title_.emplace(title);
}

void PlaylistTotals::closeRow(std::int64_t seconds) {
  // A negative length means unknown: it is counted apart and changes neither the sum nor the
  // longest length.
  if (seconds < 0) {
    ++unknownLengths_;
    return;
  }
  longestSeconds_ = std::max(longestSeconds_, seconds);
  addKnown(seconds);
}

void PlaylistTotals::addKnown(std::int64_t seconds) {
  if (const auto sum = addSeconds(knownSeconds_, seconds)) {
    knownSeconds_ = *sum;
  } else {
    // Past the int64 maximum the sum is pinned there and marked saturated, so exact() turns false;
    // e.g. max minus 5, plus 10, gives max.
    knownSeconds_ = std::numeric_limits<std::int64_t>::max();
    saturated_ = true;
  }
}

void PlaylistTotals::add(const PlaylistTotals& other) {
  tracks_ += other.tracks_;
  unknownLengths_ += other.unknownLengths_;
  longestSeconds_ = std::max(longestSeconds_, other.longestSeconds_);
  saturated_ = saturated_ || other.saturated_;
  addKnown(other.knownSeconds_);
}

PlaylistTotals countTotals(PlaylistReader& reader, ByteSource& playlist) {
  PlaylistTotals totals;
  TrackRows rows(totals);
  reader.read(playlist, rows);
  rows.finish();
  return totals;
}

std::optional<std::int64_t> addSeconds(std::int64_t total, std::int64_t seconds) {
  if (seconds > std::numeric_limits<std::int64_t>::max() - total) return std::nullopt;
  return total + seconds;
}

std::string groupedCount(std::uint64_t count) {
  std::string digits = std::to_string(count);
  // Commas go in from the right every three digits: 1234567 becomes 1234,567, then 1,234,567.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string countedText(std::uint64_t count, std::string_view one, std::string_view many) {
  return groupedCount(count) + " " + std::string(count == 1 ? one : many);
}

std::string totalsText(const PlaylistTotals& totals) {
  std::string text = countedText(totals.tracks(), "track", "tracks") + ", total length ";
  // "at least" marks a sum that leaves out unknown lengths or stopped at the maximum.
  if (!totals.exact()) text += "at least ";
  text += lengthText(totals.knownSeconds());
  if (totals.unknownLengths() != 0) {
    text += " (" + countedText(totals.unknownLengths(), "length", "lengths") + " unknown)";
  }
  return text;
}

}  // namespace quillora
