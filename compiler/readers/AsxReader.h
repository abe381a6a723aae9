// ASX playlists (older streaming playlists): each <entry> inside the <asx>,
// <repeat>s included, titled "<author> - <title>", with its <duration
// value="[hh:]mm:ss[.fff]"> and its first <ref href>. An <entryref> (a link
// to another playlist) is not a track. Read leniently by AsxScanner: names
// in any letter case, an entry without its end tag ends at the next <entry>
// or </asx>, stray text is passed over. Without a declared encoding the bytes
// pass through as in M3U.
#pragma once

#include <cstddef>

#include "compiler/readers/PlaylistReader.h"

namespace quillora {

class AsxReader : public PlaylistReader {
 public:
  explicit AsxReader(std::size_t blockSize = 64 * 1024) : blockSize_(blockSize) {}
  void read(ByteSource& playlist, TrackSink& tracks) final;

 private:
  std::size_t blockSize_;
};

}  // namespace quillora
