// What a playlist adds up to: its tracks, their total length and how many
// lengths it does not know, and the name it gives itself. The modern page
// shows them above its rows, so a first pass through the playlist counts
// them before the page is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/pages/RowSink.h"
#include "compiler/readers/PlaylistReader.h"

namespace quillora {

class PlaylistTotals final : public RowSink {
 public:
  // The first name the playlist gives that is not blank.
  void playlistTitle(std::string_view title) override;
  void openRow(std::string_view) override { ++tracks_; }
  void moreTitle(std::string_view) override {}
  void closeRow(std::int64_t seconds) override;
  // Adds another playlist's tracks, as if they followed these (the title stays).
  void add(const PlaylistTotals& other);

  std::uint64_t tracks() const { return tracks_; }
  std::uint64_t unknownLengths() const { return unknownLengths_; }
  // The sum of the known lengths; it stops at the largest number of seconds
  // rather than overflowing.
  std::int64_t knownSeconds() const { return knownSeconds_; }
  // The longest known length.
  std::int64_t longestSeconds() const { return longestSeconds_; }
  // Whether knownSeconds is the playlist's whole length.
  bool exact() const { return unknownLengths_ == 0 && !saturated_; }
  const std::optional<std::string>& title() const { return title_; }

  bool operator==(const PlaylistTotals& other) const {
    return tracks_ == other.tracks_ && unknownLengths_ == other.unknownLengths_ &&
           knownSeconds_ == other.knownSeconds_ && longestSeconds_ == other.longestSeconds_ &&
           saturated_ == other.saturated_ && title_ == other.title_;
  }

 private:
  // Adds to the known seconds; past the largest int64 the sum stays there.
  void addKnown(std::int64_t seconds);

  std::uint64_t tracks_ = 0;
  std::uint64_t unknownLengths_ = 0;
  std::int64_t knownSeconds_ = 0;
  std::int64_t longestSeconds_ = 0;
  bool saturated_ = false;
  std::optional<std::string> title_;
};

// The totals of the playlist that `reader` reads from `playlist`. Throws
// what the reader throws.
PlaylistTotals countTotals(PlaylistReader& reader, ByteSource& playlist);

// `total` + `seconds`, or nothing when the sum passes the largest int64.
std::optional<std::int64_t> addSeconds(std::int64_t total, std::int64_t seconds);

// A count with its thousands grouped: "1,000,000".
std::string groupedCount(std::uint64_t count);

// A grouped count and its noun: "1 track", "1,024 tracks".
std::string countedText(std::uint64_t count, std::string_view one, std::string_view many);

// The totals as people read them: "12 tracks, total length 48:10", or with
// lengths unknown "12 tracks, total length at least 40:02 (2 lengths
// unknown)". Plain text, not escaped.
std::string totalsText(const PlaylistTotals& totals);

}  // namespace quillora
