// Files on a POSIX file system: the real implementation behind Platform.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/StaleTemporaryFiles.h"

namespace quillora {

// Opens a regular file for reading. A folder or an unreadable file throws
// FileError with the system's reason.
std::unique_ptr<ByteSource> openPosixSource(const std::string& path);

// Where a replaced file's new bytes wait for the commit.
enum class TemporaryFile {
  // In a file without a name (O_TMPFILE) where the file system allows it, so
  // that a process killed before its commit leaves nothing; elsewhere Named.
  Unnamed,
  // In a hidden file, named at once: removed on a failure and on the signals
  // that end the process (when prepareProcess() was called), and by a later
  // replacement of the same file once no process holds it.
  Named,
};

// Starts replacing `path` through a temporary file in the same folder. A
// symbolic link is followed, so its target is replaced. `syncOnCommit` makes
// commit() wait until the data is on disk.
std::unique_ptr<ByteSink> openPosixReplacement(const std::string& path, bool syncOnCommit,
                                               TemporaryFile temporary = TemporaryFile::Unnamed,
                                               TemporaryFileSweeps* sweeps = nullptr);

// Folder of the running executable. Throws FileError when the system cannot
// tell, as for a path longer than PATH_MAX.
std::string executableFolder();

// The system's text for an errno value.
std::string systemReason(int error);

// A path as messages show it: in quotes, a NUL byte as \0.
std::string quotedPath(std::string_view path);

// Why a FIFO, a device or a socket is refused: it may never end (or, for a
// FIFO without a writer, never start), so it is no playlist, settings file
// or page.
inline constexpr const char* kNotRegular = "not a regular file";

// Why a path with a NUL byte names no file: the system would read it only up
// to the NUL, which is another file than the whole text names.
inline constexpr const char* kNulInPath = "a path cannot hold a NUL character";

inline bool holdsNul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

}  // namespace quillora
