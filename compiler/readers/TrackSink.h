// What a playlist reader reports, in the playlist's order. The page writers
// turn it into rows; anything else that wants a playlist's tracks (totals,
// lists, checks) takes the same reports.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillora {

class TrackSink {
 public:
  virtual ~TrackSink() = default;

  // The playlist's own name, where it gives one: an M3U "#PLAYLIST:" line;
  // the first title of an XSPF, WPL, ASX or CUE sheet, or a B4S label.
  virtual void playlistTitle(std::string_view title) = 0;

  // A track begins: its title as the playlist gives it (not escaped), and
  // the line of the playlist that gave it.
  virtual void beginTrack(std::string_view title, std::uint64_t line) = 0;

  // The length of the track begun last, in whole seconds, or kUnknownLength
  // (TrackLength.h); it ends the track's row. A PLS may give a length with
  // no track begun before it, which then ends a row of its own.
  virtual void trackLength(std::int64_t seconds) = 0;

  // Where the media of the track begun last is: a path or an address as the
  // playlist writes it. It may come after the length (an M3U media line
  // follows its #EXTINF line).
  virtual void trackLocation(std::string_view location) = 0;
};

}  // namespace quillora
