// Temporary files that killed runs left behind.
#pragma once

#include <string_view>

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

}  // namespace quillora
