/*
 * Turns reported titles and lengths into complete rows: a length reported while no row is open
 * waits for the next track, and a row closed without its own length takes that waiting length, or
 * kUnknownLength.
 */
#include "compiler/pages/TrackRows.h"

#include "compiler/text/TrackLength.h"

namespace quillora {

void TrackRows::beginTrack(std::string_view title, std::uint64_t) {
  closeOpenRow();
  rows_.openRow(title);
  open_ = true;
  taken_ = waiting_;
  waiting_.reset();
}

void TrackRows::trackLength(std::int64_t seconds) {
  if (!open_) {
    waiting_ = seconds;
    return;
  }
  rows_.closeRow(seconds);
  open_ = false;
}

void TrackRows::finish() { closeOpenRow(); }

void TrackRows::closeOpenRow() {
  if (!open_) return;
  rows_.closeRow(taken_.value_or(kUnknownLength));
  open_ = false;
}

}  // namespace quillora
