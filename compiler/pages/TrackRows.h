// Complete rows out of what a reader reports. A PLS names each key with its
// track's index, in any order, so a length may come before its title or with
// no title at all: a length that comes while no track is open belongs to the
// next track, unless that track brings its own; one that no track follows
// belongs to none and is left out. A track that gets no length has an
// unknown one.
#pragma once

#include <cstdint>
#include <string_view>

#include "compiler/pages/RowSink.h"
#include "compiler/readers/TrackSink.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

// The rows go to `Rows`, a RowSink; a final one is called directly, which
// keeps counting beside a page's own rows cheap.
template <typename Rows>
class TrackRowsOf final : public TrackSink {
 public:
  explicit TrackRowsOf(Rows& rows) : rows_(rows) {}

  void playlistTitle(std::string_view title) override { rows_.playlistTitle(title); }
  bool wantsPairedLocations() const override {
    if constexpr (requires { rows_.wantsLocations(); }) {
      return rows_.wantsLocations();
    } else {
      return false;
    }
  }
  void beginTrack(std::string_view title, std::uint64_t) override {
    closeOpenRow();
    rows_.openRow(title);
    open_ = true;
    opened_ = true;
    taken_ = waiting_;
    waiting_ = kUnknownLength;
  }
  void trackLength(std::int64_t seconds) override {
    if (!open_) {
      waiting_ = seconds;
      return;
    }
    rows_.closeRow(seconds);
    open_ = false;
  }
  // The location of a track belongs to the row it opened; one that comes
  // before any track belongs to none.
  void trackLocation(std::string_view location) override {
    if (opened_) rows_.rowLocation(location);
  }
  void moreTitle(std::string_view piece) override { rows_.moreTitle(piece); }
  void moreLocation(std::string_view) override {}

  // Closes the row that the playlist's end leaves open.
  void finish() { closeOpenRow(); }

 private:
  void closeOpenRow() {
    if (!open_) return;
    rows_.closeRow(taken_);
    open_ = false;
  }

  Rows& rows_;
  bool open_ = false;
  // Whether any row has opened yet.
  bool opened_ = false;
  // A length met while no track was open, waiting for the next track;
  // kUnknownLength while none waits.
  std::int64_t waiting_ = kUnknownLength;
  // The waiting length that the open row took along.
  std::int64_t taken_ = kUnknownLength;
};

using TrackRows = TrackRowsOf<RowSink>;

}  // namespace quillora
