// A program started from a test the way a service manager, a shell or cron
// might start it: standard streams closed or sent anywhere, a file size or
// memory limit, signal dispositions at their defaults, another working folder. The
// test signals it and waits for it with a deadline; a child still running
// when the object goes is killed and reaped.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillora::testing {

// Where one of the child's standard descriptors (0, 1, 2) leads.
struct StandardStream {
  enum class Kind { Null, Closed, File, Descriptor };
  Kind kind = Kind::Null;
  std::string path;  // File: read for 0, created or truncated for 1 and 2
  int fd = -1;       // Descriptor: a descriptor of the test's, duplicated

  static StandardStream null() { return {}; }
  static StandardStream closed() { return {Kind::Closed, {}, -1}; }
  static StandardStream file(std::string path) { return {Kind::File, std::move(path), -1}; }
  static StandardStream descriptor(int fd) { return {Kind::Descriptor, {}, fd}; }
};

struct ChildSetup {
  std::string program;                 // run with its own name as argument 0
  std::vector<std::string> arguments;  // and these after it
  int programDescriptor = -1;          // when set, the file to run (its path may be too long)
  std::string workingFolder = "/";
  StandardStream streams[3];                   // standard input, output, error
  std::optional<unsigned long> fileSizeLimit;  // bytes (RLIMIT_FSIZE)
  std::optional<unsigned long> memoryLimit;    // bytes of address space (RLIMIT_AS, ulimit -v)
  // Added to the test's environment; DISPLAY and WAYLAND_DISPLAY are removed.
  std::vector<std::string> environment;
};

// How a child ended.
struct ChildEnd {
  bool exited = false;
  int exitStatus = -1;  // when exited
  int signal = 0;       // when killed by a signal
};

class ChildProcess {
 public:
  explicit ChildProcess(const ChildSetup& setup);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int number) const;
  // Waits until the child ends; nothing when the deadline passes first.
  std::optional<ChildEnd> waitFor(std::chrono::milliseconds deadline);

 private:
  pid_t pid_ = -1;
  std::optional<ChildEnd> end_;
};

// Starts `setup` and waits for its end; a child that outlives the deadline is
// killed and reported as killed by SIGKILL.
ChildEnd runChild(const ChildSetup& setup,
                  std::chrono::milliseconds deadline = std::chrono::seconds(60));

// Polls `condition` every millisecond until it holds or the deadline passes.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace quillora::testing
