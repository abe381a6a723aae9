// PLS playlists: "TitleN=" lines open a row, "LengthN=" lines close it, and
// "FileN=" gives the location of the row of the same N. "FileN=" lines are
// also the entries, and "NumberOfEntries=" says how many there are: a sink
// that looks for faults is told of both, apart from the rows. Keys are read
// in any letter case, as players read them.
#pragma once

#include <string>
#include <string_view>

#include "compiler/readers/PlaylistReader.h"

namespace quillora {

// The key of the line that says how many entries a PLS lists.
inline constexpr std::string_view kPlsEntryCountKey = "NumberOfEntries";
inline constexpr std::string_view kPlsEntryCountKeyLower = "numberofentries";

class PlsReader : public LinePlaylistReader {
 public:
  using LinePlaylistReader::LinePlaylistReader;

 protected:
  void readLines(LineReader& lines, TrackSink& tracks) override;
};

}  // namespace quillora
