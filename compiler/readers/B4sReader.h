// B4S playlists (the XML playlists of a classic player): each <entry> of the
// <playlist>, titled by its <Name>, with its <Length> in milliseconds and its
// Playstring attribute without the "file:" in front.
#pragma once

#include "compiler/readers/XmlPlaylistReader.h"

namespace quillora {

class B4sReader : public XmlPlaylistReader {
 public:
  explicit B4sReader(std::size_t blockSize = 64 * 1024);
};

}  // namespace quillora
