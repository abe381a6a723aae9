/*
 * Remembers the path each folder was entered through, and counts a folder as entered only while
 * that path still gives the same id.
 */
#include "fastcompile/VisitedFolders.h"

namespace quillora {

bool VisitedFolders::entered(Folders& folders, const FileId& id) const {
  const auto found = paths_.find(id);
  return found != paths_.end() && folders.status(found->second).id == id;
}

bool VisitedFolders::enter(Folders& folders, const FileId& id, const std::string& path) {
  if (entered(folders, id)) return false;
  paths_[id] = path;
  return true;
}

}  // namespace quillora
