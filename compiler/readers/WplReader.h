// WPL playlists (the Windows player's): each <media> in the <seq>s of the
// <body>, titled by its trackArtist and trackTitle attributes, with its
// duration attribute in milliseconds and its src. Smart-playlist parts hold
// no <media> and give no rows.
#pragma once

#include "compiler/readers/XmlPlaylistReader.h"

namespace quillora {

class WplReader : public XmlPlaylistReader {
 public:
  explicit WplReader(std::size_t blockSize = 64 * 1024);
};

}  // namespace quillora
