// Files on a POSIX file system: the real implementation behind Platform.
#pragma once

#include <memory>
#include <string>

#include "platform/Files.h"

namespace quillora {

// Opens a regular file for reading. A folder or an unreadable file throws
// FileError with the system's reason.
std::unique_ptr<ByteSource> openPosixSource(const std::string& path);

// Starts replacing `path` through a temporary file in the same folder. A
// symbolic link is followed, so its target is replaced. `syncOnCommit` makes
// commit() wait until the data is on disk.
std::unique_ptr<ByteSink> openPosixReplacement(const std::string& path, bool syncOnCommit);

// Folder of the running executable.
std::string executableFolder();

// The system's text for an errno value.
std::string systemReason(int error);

}  // namespace quillora
