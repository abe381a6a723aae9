// The two file operations a page needs: its playlist opened for reading and
// the page opened for replacing. A compile run takes only these, so a caller
// may count, compare or keep files in memory by implementing just them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace quillora {

// Whether a replaced file must be on disk before the replacement counts as
// done. Pages are made again from the playlist; settings are not.
enum class Durability { Normal, Synced };

// Who named the path of a replaced file, which decides what a symbolic link
// found there may do.
enum class NamedBy {
  // The program made the path up: a page beside its playlist, a folder's
  // pages and index, the settings file. A link there fails the replacement,
  // and the link and what it leads to stay as they were.
  Program,
  // The user named it (-o FILE, --json FILE, the settings' page, Save As): a
  // link there is followed as an editor follows one, where the kernel's
  // protected_symlinks rule would follow it (the link is the running user's
  // or its folder owner's), to an existing file whose name is of the kind
  // written. Anything else fails the replacement and writes nothing.
  User,
};

// A kind of file by its name: a page ends in html or .htm, say.
struct FileKind {
  bool (*fits)(std::string_view name) = nullptr;
  std::string_view unfit;  // what a name that does not fit is not: "does not end in html or .htm"
};

// What a symbolic link at a replaced file's path may lead to.
struct LinkRule {
  NamedBy namedBy = NamedBy::Program;
  FileKind kind{};  // for NamedBy::User: the names a link may lead to
};

class FileAccess {
 public:
  virtual ~FileAccess() = default;

  // Opens a file for reading; throws FileError with the system's reason.
  virtual std::unique_ptr<ByteSource> openForReading(const std::string& path) = 0;

  // Starts replacing a file: the bytes go to a temporary file beside it that
  // commit() renames over it. The new file keeps the old one's mode, and its
  // owner and group where the user may give them. A symbolic link at `path`
  // is treated as `links` says. Throws FileError with the system's reason.
  virtual std::unique_ptr<ByteSink> openForReplacing(const std::string& path, Durability durability,
                                                     const LinkRule& links) = 0;
};

}  // namespace quillora
