// Files on a POSIX file system: the real implementation behind Platform.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/PathText.h"

namespace quillora {

// Opens a regular file for reading. A folder or an unreadable file throws
// FileError with the system's reason.
std::unique_ptr<ByteSource> openPosixSource(const std::string& path);

// A source that reads the regular file open as `fd`, which it closes;
// `path` names it in messages.
std::unique_ptr<ByteSource> posixSource(int fd, std::string path);

// Folder of the running executable. Throws FileError when the system cannot
// tell, as for a path longer than PATH_MAX.
std::string executableFolder();

// The system's text for an errno value.
std::string systemReason(int error);

// Why a FIFO, a device or a socket is refused: it may never end (or, for a
// FIFO without a writer, never start), so it is no playlist, settings file
// or page.
inline constexpr const char* kNotRegular = "not a regular file";

// Why a path with a NUL byte names no file: the system would read it only up
// to the NUL, which is another file than the whole text names.
inline constexpr const char* kNulInPath = "a path cannot hold a NUL character";

inline bool holdsNul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

}  // namespace quillora
