// brisko --check with the music files' tags: besides what checkPlaylist
// finds, each local media file that exists but whose tags cannot be read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "compiler/check/PlaylistCheck.h"
#include "compiler/tags/TagReader.h"

namespace quillora {

// Reports the findings of checkPlaylist and the media files whose tags
// cannot be read, together in the order of the playlist's lines. Only the
// unreadable files' findings are held while the playlist is checked.
// Returns the number of findings.
std::uint64_t checkPlaylistWithTags(Platform& platform, const std::string& listPath,
                                    TagReader& tags,
                                    const std::function<void(const Finding&)>& report);

}  // namespace quillora
