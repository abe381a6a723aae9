// Where a playlist entry's media is, as this machine would look for it:
// relative paths from the playlist's folder, file:// locations decoded.
// Both brisko --check and the titles read from the music files use it.
#pragma once

#include <string>
#include <string_view>

#include "compiler/FileTypes.h"

namespace quillora {

struct MediaLocation {
  enum class Kind {
    Remote,   // a URL of another scheme, or a file:// URL of another host
    Windows,  // a Windows path ("C:\...", "\\server\..."): made there, never here
    Local,    // a path on this machine
  } kind;
  std::string text;  // a local path; else the location as written
};

// Resolves `location` as written in the playlist at `listPath`.
// `uri`: the playlist writes locations as URIs (writesUris), so a relative
// one is percent-decoded too ("Solitude%20over.flac").
MediaLocation resolveMediaLocation(std::string_view location, const std::string& listPath,
                                   bool uri = false);

// Locations that XML playlists write are URIs; M3U, PLS and CUE write paths.
bool writesUris(PlaylistType type);

}  // namespace quillora
