// PLS playlists: "TitleN=" lines open a row, "LengthN=" lines close it.
// "FileN=" lines are the entries, each with its location, and
// "NumberOfEntries=" says how many there are: a sink that looks for faults is
// told of both, apart from the rows.
#pragma once

#include <string_view>

#include "compiler/readers/PlaylistReader.h"

namespace quillora {

// The key of the line that says how many entries a PLS lists.
inline constexpr std::string_view kPlsEntryCountKey = "NumberOfEntries";

class PlsReader : public LinePlaylistReader {
 public:
  using LinePlaylistReader::LinePlaylistReader;

 protected:
  void readLines(LineReader& lines, TrackSink& tracks) override;
};

}  // namespace quillora
