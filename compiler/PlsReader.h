// PLS playlists: "TitleN=" lines open a row, "LengthN=" lines close it.
#pragma once

#include "compiler/PlaylistReader.h"

namespace quillora {

class PlsReader : public PlaylistReader {
 public:
  void read(LineReader& lines, PageWriter& page) override;
};

}  // namespace quillora
