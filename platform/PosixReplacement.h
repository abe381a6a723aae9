// The real ByteSink for a file on a POSIX file system.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/Descriptor.h"
#include "platform/Files.h"
#include "platform/PosixFiles.h"
#include "platform/RemovalOnSignal.h"
#include "platform/StaleTemporaryFiles.h"

namespace quillora {

// Replaces a file through a temporary file in its folder, which commit()
// renames over it. Names inside the folder are used relative to the folder's
// descriptor, so a temporary name fits wherever the file's path fits. The
// new file keeps the old one's mode, and its owner and group where the
// running user may give them.
class PosixReplacement : public ByteSink {
 public:
  // `sweeps`, when given, remembers the folders read for stale temporary
  // files; without it the folder is read each time.
  PosixReplacement(const std::string& path, bool syncOnCommit, TemporaryFile temporary,
                   TemporaryFileSweeps* sweeps = nullptr);
  ~PosixReplacement() override;

  void write(std::string_view bytes) override;
  void commit() override;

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
  std::string name_;  // of the file, in the folder
  Descriptor file_;
  std::string temporary_;  // of the temporary file once it has a name
  // Declared last, so it goes before the descriptors close.
  std::optional<RemovalOnSignal> removal_;
};

}  // namespace quillora
