// CUE sheets (album rips: one file, or a few, holding many tracks): each
// TRACK is a row titled "PERFORMER - TITLE", its location the FILE in force
// at its INDEX 01, its length the distance to the next track's INDEX 01 in
// the same FILE. Text like M3U: byte-order marks and line ends as there,
// every other byte passes through.
#pragma once

#include "compiler/readers/PlaylistReader.h"

namespace quillora {

class CueReader : public LinePlaylistReader {
 public:
  using LinePlaylistReader::LinePlaylistReader;
  bool tracksShareFiles() const override { return true; }

 protected:
  void readLines(LineReader& lines, TrackSink& tracks) override;
};

}  // namespace quillora
