// XSPF playlists (the open standard of xspf.org): each <track> of the
// <trackList>, titled "<creator> - <title>", with its <duration> in
// milliseconds and its first <location>. xml:base is not resolved.
#pragma once

#include "compiler/readers/XmlPlaylistReader.h"

namespace quillora {

class XspfReader : public XmlPlaylistReader {
 public:
  explicit XspfReader(std::size_t blockSize = 64 * 1024);
};

}  // namespace quillora
