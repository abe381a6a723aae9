// PLS playlists: "TitleN=" lines open a row, "LengthN=" lines close it.
#pragma once

#include "compiler/readers/PlaylistReader.h"

namespace quillora {

class PlsReader : public LinePlaylistReader {
 public:
  using LinePlaylistReader::LinePlaylistReader;

 protected:
  void readLines(LineReader& lines, TrackSink& tracks) override;
};

}  // namespace quillora
