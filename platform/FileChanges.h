// Word from the kernel that files in some folders have changed, for brisko's
// --watch: it waits without polling and wakes up when a playlist is saved.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillora {

class FileChanges {
 public:
  virtual ~FileChanges() = default;

  // Watches `folder` for files that are written and closed, created, renamed
  // into or out of it, or deleted. Throws FileError with the system's reason.
  virtual void watchFolder(const std::string& folder) = 0;

  // Waits for the first change in a watched folder, then until `quiet` has
  // passed with no further change (an editor's save is several changes), and
  // returns the paths that changed ("folder/name"), each once. Returns
  // nothing when the program is asked to end (SIGINT, SIGTERM, SIGHUP).
  virtual std::optional<std::vector<std::string>> waitForChanges(
      std::chrono::milliseconds quiet) = 0;
};

// The kernel's notification (inotify). From here on SIGINT, SIGTERM and
// SIGHUP no longer end the process: they end waitForChanges, after the work
// in hand is done. Throws FileError when the system refuses.
std::unique_ptr<FileChanges> openFileChanges();

}  // namespace quillora
