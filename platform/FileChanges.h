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
  // returns the paths that changed ("folder/name"), each once, in the order
  // first seen. Returns nothing when the program is asked to end (SIGINT,
  // SIGTERM, SIGHUP), and from then on at every call.
  //
  // A path may name a file that is gone, a subfolder, or an editor's
  // temporary file when its save took longer than `quiet`: callers check
  // what is there. A watched folder itself among the paths means anything in
  // it may have changed (the kernel lost events), or that it was deleted or
  // moved away and is no longer watched.
  virtual std::optional<std::vector<std::string>> waitForChanges(
      std::chrono::milliseconds quiet) = 0;
};

// The kernel's notification (inotify). From here on SIGINT, SIGTERM and
// SIGHUP no longer end the process: they end waitForChanges, after the work
// in hand is done. They stay blocked in the calling thread and in the threads
// and processes it starts later, so call it before starting threads, and
// unblock them in a child before it runs another program. Throws FileError
// when the system refuses.
std::unique_ptr<FileChanges> openFileChanges();

}  // namespace quillora
