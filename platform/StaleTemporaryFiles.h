// Temporary files that killed runs left behind.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillora {

// Removes, from the folder open as `folder`, the files that temporaryName()
// gives for `name` and that no live run holds. A run holds its temporary file
// locked (flock) from before the file is named, or from the moment after it
// is created, until the file is renamed or removed; a kill releases the lock.
// So a file is removed only while it is locked here: a run that is writing it
// right now keeps it, and a run that locks it just after it was made finds it
// gone (no link left) and makes another. A file that cannot be opened or
// locked here (another user's, a file system without locks) is left alone.
void removeStaleTemporaryFiles(int folder, std::string_view name);

// The same for a process that replaces many files: each folder is read once,
// the first time a file in it is replaced, and the temporary names found
// there are kept in mind, so 10,000 pages in one folder cost one reading of
// it rather than 10,000. Files that other runs leave after that reading are
// left to a later process.
class TemporaryFileSweeps {
 public:
  void removeStale(int folder, std::string_view name);

 private:
  std::map<std::pair<dev_t, ino_t>, std::vector<std::string>> found_;
};

}  // namespace quillora
