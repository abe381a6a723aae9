// The folders that a look through folders has entered, by device and inode,
// so that a link back up (lib/sub/up -> ..) or to itself (lib/self -> .)
// does not lead into a folder again, without end.
#pragma once

#include <map>
#include <string>

#include "platform/Folders.h"

namespace quillora {

class VisitedFolders {
 public:
  // Whether the folder `id` was entered already, through a path that still
  // leads to it: a folder that went away may leave its inode to a new one.
  bool entered(Folders& folders, const FileId& id) const;

  // Enters the folder `id`, found at `path`: false when it was entered
  // already (see entered()), and then it is not entered again.
  bool enter(Folders& folders, const FileId& id, const std::string& path);

 private:
  std::map<FileId, std::string> paths_;  // the path each folder was entered through
};

}  // namespace quillora
