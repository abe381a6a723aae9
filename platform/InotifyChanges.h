// Changes in watched folders as Linux reports them (inotify), waited for
// together with the signals that ask the program to end (a signalfd): the
// implementation behind FileChanges.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Descriptor.h"
#include "platform/FileChanges.h"

namespace quillora {

// Reports a file of a watched folder when it is written and closed, created,
// renamed into or out of the folder, or deleted; changes inside subfolders
// are not seen. A watched folder that is deleted, moved away or unmounted is
// reported as its own path and is watched no more. When the kernel's queue
// overflows and events were lost, every watched folder is reported as its
// own path: anything in it may have changed.
//
// A file that appears and goes again within one batch (an editor's temporary
// file renamed over the real one) is left out; the file it was renamed to is
// reported. A save that takes longer than `quiet` may still show the
// temporary name in one batch and the real one in the next, so callers check
// what a path is before they use it. Paths may also name subfolders.
class InotifyChanges : public FileChanges {
 public:
  // Blocks SIGINT, SIGTERM and SIGHUP in the calling thread, and in threads
  // and processes it starts later, for good: each is held until
  // waitForChanges reads it. Throws FileError when the system refuses.
  InotifyChanges();

  // The same folder under another spelling is the same watch: its changes
  // are named after the spelling watched first.
  void watchFolder(const std::string& folder) override;

  // Once an ending signal has been read, returns nothing at every call.
  std::optional<std::vector<std::string>> waitForChanges(std::chrono::milliseconds quiet) override;

 private:
  class Batch;
  enum class Wake { Changes, End, Quiet };
  using Clock = std::chrono::steady_clock;

  Wake wake(std::optional<Clock::time_point> deadline);
  bool readEndingSignal();
  bool readChanges(Batch& batch);
  void forget(int watch);

  Descriptor inotify_;
  Descriptor signals_;
  std::map<int, std::string> folders_;  // by watch descriptor, as the caller named them
  bool ended_ = false;
};

}  // namespace quillora
