// The reader of each playlist type, for every caller that reads playlists:
// the page compiler, brisko's checks and its track lists.
#pragma once

#include <memory>

#include "compiler/FileTypes.h"
#include "compiler/readers/PlaylistReader.h"

namespace quillora {

// A fresh reader of `type`; nothing for PlaylistType::Unknown.
std::unique_ptr<PlaylistReader> readerFor(PlaylistType type);

}  // namespace quillora
