// Where a replacement writes: the folder, and the name in it, that a path
// leads to once the symbolic links that may be followed are followed.
// Everything is decided on open folders: each link is opened as itself and
// its owner and text are read from that one descriptor, and each folder on
// the way is held open, so nothing swapped in after a check is taken for
// what was checked.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/Descriptor.h"
#include "platform/FileAccess.h"

namespace quillora {

struct ReplacementTarget {
  Descriptor folder;  // opened O_PATH: a base for names, no right to read it needed
  std::string name;   // in `folder`
  // The regular file found there; none when a new file is to be made.
  std::optional<struct stat> existing;
};

// Where replacing `path` writes under `links`, for `user` as the running
// user. The path's own folder is opened as the system opens any path; the
// last part, and every link that leads on from it, go by `links`. Throws
// FileError with the path and the reason.
ReplacementTarget findReplacementTarget(const std::string& path, const LinkRule& links, uid_t user);

}  // namespace quillora
