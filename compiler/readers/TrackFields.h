// One track of the newer playlist formats, gathered field by field until the
// track ends, then reported as one row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/readers/TrackSink.h"
#include "compiler/text/FoldedText.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

enum class TrackField { Artist, Title, Duration, Location };

class TrackFields {
 public:
  // Starts a new track, given by the playlist's line `line`.
  void begin(std::uint64_t line);

  // Whether `field` has occurred in this track; where a field occurs twice,
  // the first counts, so a reader takes a field only when it is new.
  bool has(TrackField field) const { return (seen_ & bit(field)) != 0; }
  // Marks `field` as met and gives its text to fill. A duration's text
  // becomes the track's length by its format's rule, through setSeconds.
  FoldedText& take(TrackField field);
  void setSeconds(std::int64_t seconds) { seconds_ = seconds; }

  const FoldedText& location() const { return location_; }

  // Reports the row: the title by rowTitle, the length, the location if any.
  void report(TrackSink& tracks);

 private:
  static unsigned bit(TrackField field) { return 1u << static_cast<unsigned>(field); }

  std::uint64_t line_ = 0;
  unsigned seen_ = 0;
  FoldedText artist_, title_, duration_, location_;
  std::int64_t seconds_ = kUnknownLength;
  std::string row_;  // the row's title, made in place
};

// A row's title: "artist - title" when both are there, else the one that is;
// with neither, the file name of the location by the rule of an M3U media
// line, folded like any text. Every part is folded already.
void putRowTitle(std::string& out, std::string_view artist, std::string_view title,
                 std::string_view location);

}  // namespace quillora
