// The real ByteSink for a file on a POSIX file system.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Descriptor.h"
#include "platform/FileAccess.h"
#include "platform/Files.h"
#include "platform/RemovalOnSignal.h"
#include "platform/StaleTemporaryFiles.h"

namespace quillora {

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

struct ReplacementOptions {
  bool syncOnCommit = false;  // commit() waits until the data is on disk
  TemporaryFile temporary = TemporaryFile::Unnamed;
  // When given, remembers the folders read for stale temporary files;
  // without it the folder is read each time.
  TemporaryFileSweeps* sweeps = nullptr;
  LinkRule links{};  // what a symbolic link at the path may do

  // For tests: the user taken for the one running the program (the
  // effective user when unset), and a call made as soon as the file to
  // replace is decided, before anything else is done, to change the folder
  // under the replacement's feet.
  std::optional<uid_t> runningUser{};
  std::function<void()> afterDecision{};
};

// Replaces a file through a temporary file in its folder, which commit()
// renames over it. Where it writes is decided once, on open folders
// (ReplacementTarget.h), and every later step names the file relative to
// that folder's descriptor: a link swapped in afterwards is never followed,
// as a rename replaces the name itself. The new file keeps the old one's
// mode, and its owner and group where the running user may give them.
class PosixReplacement : public ByteSink {
 public:
  PosixReplacement(const std::string& path, const ReplacementOptions& options);
  ~PosixReplacement() override;

  void write(std::string_view bytes) override;
  void commit() override;

  // A reader of the file this replaces, as it was decided on; null when the
  // file is new, or when that file is no longer there under its name.
  std::unique_ptr<ByteSource> openReplaced() const;

 private:
  bool createUnnamed(mode_t mode);
  void createNamed(mode_t mode);
  void giveName(int file);
  void keepOwnerAndMode(const struct stat& old);
  [[noreturn]] void fail(const char* what, int error) const;
  [[noreturn]] void fail(const char* what, const std::string& reason) const;

  std::string path_;  // as the caller named it, for messages
  bool sync_;
  Descriptor folder_;
  std::string name_;                     // of the file, in the folder
  std::optional<struct stat> replaced_;  // the file there when the replacement began
  Descriptor file_;
  std::string temporary_;  // of the temporary file once it has a name
  // Declared last, so it goes before the descriptors close.
  std::optional<RemovalOnSignal> removal_;
};

// Starts replacing `path` (see PosixReplacement). A path that is empty or
// holds a NUL byte throws FileError.
std::unique_ptr<PosixReplacement> openPosixReplacement(const std::string& path,
                                                       const ReplacementOptions& options = {});

}  // namespace quillora
