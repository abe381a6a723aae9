// The two file operations a page needs: its playlist opened for reading and
// the page opened for replacing. A compile run takes only these, so a caller
// may count, compare or keep files in memory by implementing just them.
#pragma once

#include <memory>
#include <string>

#include "platform/Files.h"

namespace quillora {

// Whether a replaced file must be on disk before the replacement counts as
// done. Pages are made again from the playlist; settings are not.
enum class Durability { Normal, Synced };

class FileAccess {
 public:
  virtual ~FileAccess() = default;

  // Opens a file for reading; throws FileError with the system's reason.
  virtual std::unique_ptr<ByteSource> openForReading(const std::string& path) = 0;

  // Starts replacing a file: the bytes go to a temporary file beside it that
  // commit() renames over it. The new file keeps the old one's mode, and its
  // owner and group where the user may give them. Throws FileError with the
  // system's reason.
  virtual std::unique_ptr<ByteSink> openForReplacing(const std::string& path,
                                                     Durability durability) = 0;
};

}  // namespace quillora
