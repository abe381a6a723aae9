// A playlist as the rows of a table: each row a track with its title and
// length, in the playlist's order. TrackRows (TrackRows.h) makes rows out of
// what a reader reports.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillora {

class RowSink {
 public:
  virtual ~RowSink() = default;

  // The playlist's own name, where it gives one.
  virtual void playlistTitle(std::string_view title) = 0;

  // A row begins with its track's title as the playlist gives it (not
  // escaped); closeRow always follows before the next one opens.
  virtual void openRow(std::string_view title) = 0;
  // More of the open row's title, for a title that comes in pieces
  // (TrackSink::moreTitle).
  virtual void moreTitle(std::string_view piece) = 0;

  // The open row's length in whole seconds, or kUnknownLength.
  virtual void closeRow(std::int64_t seconds) = 0;

  // Where the media of the row opened last is, as the playlist writes it; it
  // may come after closeRow (an M3U media line follows its #EXTINF line), but
  // always before the next row opens. Only a page that links its tracks
  // takes it.
  virtual void rowLocation(std::string_view /*location*/) {}
  // Whether it takes them: a reader that pairs locations with their tracks
  // only on demand (PLS) then does.
  virtual bool wantsLocations() const { return false; }
};

}  // namespace quillora
