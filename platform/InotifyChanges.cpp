#include "platform/InotifyChanges.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/Files.h"
#include "platform/PosixFiles.h"

namespace quillora {

namespace {

// What a saved playlist shows: closing after a write (not every write, so a
// half-written file is never reported), and the names coming and going.
constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM |
                                        IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The folder itself is gone from the path it was watched under.
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

sigset_t endingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

int openInotify() {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) throw FileError("cannot watch folders: " + systemReason(errno));
  return fd;
}

int openSignals() {
  const sigset_t signals = endingSignals();
  const int fd = ::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd < 0)
    throw FileError("cannot wait for the signals that end the program: " + systemReason(errno));
  return fd;
}

[[noreturn]] void failWait(int error) {
  throw FileError("cannot wait for changes in the watched folders: " + systemReason(error));
}

std::string pathIn(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.ends_with('/')) path += '/';
  return path.append(name);
}

// Milliseconds for poll() until `deadline`, rounded up so that it never wakes
// before the deadline.
int pollTimeout(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

}  // namespace

// The paths changed so far in one wait, each once, in the order first seen.
class InotifyChanges::Batch {
 public:
  // `appeared`: the event made the name exist; `went`: it made it vanish.
  void add(std::string path, bool appeared, bool went) {
    auto [found, fresh] = index_.try_emplace(path, entries_.size());
    if (fresh) {
      entries_.push_back({std::move(path), appeared, went});
    } else {
      entries_[found->second].gone = went;
    }
  }

  // Without the names that did not exist before the batch and exist no more.
  std::vector<std::string> paths() && {
    std::vector<std::string> result;
    for (Entry& entry : entries_) {
      if (!(entry.born && entry.gone)) result.push_back(std::move(entry.path));
    }
    return result;
  }

 private:
  struct Entry {
    std::string path;
    bool born;  // its first event in the batch created it
    bool gone;  // its last event removed it
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

InotifyChanges::InotifyChanges() : inotify_(openInotify()), signals_(openSignals()) {
  // Blocked last, so that a failure above leaves the signals as they were.
  const sigset_t signals = endingSignals();
  const int error = ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  if (error != 0) {
    throw FileError("cannot hold the signals that end the program: " + systemReason(error));
  }
}

void InotifyChanges::watchFolder(const std::string& folder) {
  auto fail = [&folder](const std::string& reason) {
    throw FileError("cannot watch " + quotedPath(folder) + ": " + reason);
  };
  if (folder.empty()) fail(systemReason(ENOENT));
  if (holdsNul(folder)) fail(kNulInPath);
  const int watch = ::inotify_add_watch(inotify_.get(), folder.c_str(), kFolderEvents);
  if (watch < 0) {
    const int error = errno;
    // ENOSPC reads as a full disk, which it is not.
    if (error == ENOSPC) {
      fail(systemReason(error) + " (too many folders watched: see fs.inotify.max_user_watches)");
    }
    fail(systemReason(error));
  }
  folders_.try_emplace(watch, folder);
}

std::optional<std::vector<std::string>> InotifyChanges::waitForChanges(
    std::chrono::milliseconds quiet) {
  quiet = std::max(quiet, std::chrono::milliseconds(0));
  while (!ended_) {
    Batch batch;
    bool begun = false;
    while (!begun) {
      if (wake(std::nullopt) == Wake::End) return std::nullopt;
      begun = readChanges(batch);
    }
    auto deadline = Clock::now() + quiet;
    for (;;) {
      const Wake woken = wake(deadline);
      if (woken == Wake::End) return std::nullopt;
      if (woken == Wake::Quiet) break;
      if (readChanges(batch)) deadline = Clock::now() + quiet;
    }
    std::vector<std::string> paths = std::move(batch).paths();
    // Only temporary files came and went: nothing for the caller to do.
    if (!paths.empty()) return paths;
  }
  return std::nullopt;
}

// Waits until a change or an ending signal is there, or `deadline` passes.
// An ending signal goes first: the program stops even while files keep
// changing.
InotifyChanges::Wake InotifyChanges::wake(std::optional<Clock::time_point> deadline) {
  for (;;) {
    pollfd fds[2] = {{signals_.get(), POLLIN, 0}, {inotify_.get(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, deadline ? pollTimeout(*deadline) : -1);
    if (ready < 0) {
      // Another signal's handler ran; the deadline still stands.
      if (errno == EINTR) continue;
      failWait(errno);
    }
    if (ready == 0) return Wake::Quiet;
    if (fds[0].revents != 0 && readEndingSignal()) return Wake::End;
    if (fds[1].revents != 0) return Wake::Changes;
  }
}

bool InotifyChanges::readEndingSignal() {
  signalfd_siginfo info;
  for (;;) {
    const ssize_t count = ::read(signals_.get(), &info, sizeof info);
    if (count == static_cast<ssize_t>(sizeof info)) {
      ended_ = true;
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
    // Taken by a sigwait elsewhere in the program between poll and read.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    failWait(count < 0 ? errno : EIO);
  }
}

// Adds every queued event to `batch`; true when one of them counted.
bool InotifyChanges::readChanges(Batch& batch) {
  // Room for many events, each at most a header and NAME_MAX + 1 bytes.
  alignas(inotify_event) char buffer[16 * 1024];
  bool counted = false;
  for (;;) {
    const ssize_t count = ::read(inotify_.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return counted;
      failWait(errno);
    }
    if (count == 0) return counted;
    for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(count);) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      at += sizeof event + event.len;

      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        // Events were lost: whatever is in the folders may have changed.
        for (const auto& [watch, folder] : folders_) batch.add(folder, false, false);
        counted = counted || !folders_.empty();
        continue;
      }
      const auto found = folders_.find(event.wd);
      // Late events of a watch already given up.
      if (found == folders_.end()) continue;
      if ((event.mask & kFolderGone) != 0) {
        batch.add(found->second, false, false);
        counted = true;
        forget(event.wd);
        continue;
      }
      if ((event.mask & IN_IGNORED) != 0) {
        folders_.erase(found);
        continue;
      }
      if (event.len == 0) continue;
      batch.add(pathIn(found->second, std::string_view(name, ::strnlen(name, event.len))),
                (event.mask & (IN_CREATE | IN_MOVED_TO)) != 0,
                (event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0);
      counted = true;
    }
  }
}

// A folder moved away would go on reporting under a path that no longer
// leads to it.
void InotifyChanges::forget(int watch) {
  // Fails harmlessly when the kernel has already dropped the watch.
  ::inotify_rm_watch(inotify_.get(), watch);
  folders_.erase(watch);
}

std::unique_ptr<FileChanges> openFileChanges() { return std::make_unique<InotifyChanges>(); }

}  // namespace quillora
