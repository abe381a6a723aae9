// Complete rows out of what a reader reports. A PLS names each key with its
// track's index, in any order, so a length may come before its title or with
// no title at all: a length that comes while no track is open belongs to the
// next track, unless that track brings its own; one that no track follows
// belongs to none and is left out. A track that gets no length has an
// unknown one.
#pragma once

#include <optional>

#include "compiler/pages/RowSink.h"
#include "compiler/readers/TrackSink.h"

namespace quillora {

class TrackRows : public TrackSink {
 public:
  explicit TrackRows(RowSink& rows) : rows_(rows) {}

  void playlistTitle(std::string_view title) override { rows_.playlistTitle(title); }
  void beginTrack(std::string_view title, std::uint64_t line) override;
  void trackLength(std::int64_t seconds) override;
  void trackLocation(std::string_view) override {}

  // Closes the row that the playlist's end leaves open.
  void finish();

 private:
  void closeOpenRow();

  RowSink& rows_;
  bool open_ = false;
  // A length met while no track was open, waiting for the next track.
  std::optional<std::int64_t> waiting_;
  // The waiting length that the open row took along.
  std::optional<std::int64_t> taken_;
};

}  // namespace quillora
