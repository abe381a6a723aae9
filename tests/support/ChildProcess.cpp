/*
 * Starts a test's child process with fork and exec, building the argument and environment arrays
 * in the parent so that the child only makes system calls between fork and exec. The child resets
 * signals and moves its chosen standard streams into place through high descriptors. It marks
 * everything else close-on-exec, applies limits and the working folder, then execs. Setup failures
 * exit with 126 and a failed exec with 127. The parent object polls for the end with waitpid and
 * caches it, and it kills and reaps a child still running when destroyed.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

// Read directly so the test's own environment can be copied into the child's.
extern char** environ;

namespace quillora::testing {

namespace {

// Above every descriptor the child keeps: the sources of its streams wait
// there until they are moved into place.
constexpr int kHighDescriptor = 100;

// The environment of the test, without a display, with the setup's additions.
std::vector<std::string> childEnvironment(const std::vector<std::string>& added) {
  // An entry's name is the text before the first '='; an entry with no '=' is all name.
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = nameOf(text);
    bool replaced = name == "DISPLAY" || name == "WAYLAND_DISPLAY";
    // A name the setup adds drops the inherited entry: with HOME=/h inherited and HOME=/t added,
    // only HOME=/t reaches the child, placed at the end.
    for (const std::string& add : added) replaced = replaced || nameOf(add) == name;
    if (!replaced) result.push_back(text);
  }
  result.insert(result.end(), added.begin(), added.end());
  return result;
}

// The pointers lead into `texts`, which must outlive the result unchanged; the trailing null ends
// the array as exec expects.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// In the child, between fork and exec: async-signal-safe calls only.
[[noreturn]] void becomeChild(const ChildSetup& setup, char** argv, char** envp) {
  // Every disposition and the mask as a fresh login would have them.
  struct sigaction fresh {};
  fresh.sa_handler = SIG_DFL;
  // Calls that fail for signals whose disposition cannot be changed are ignored.
  for (int number = 1; number < NSIG; ++number) ::sigaction(number, &fresh, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  // Each source is first copied to kHighDescriptor + i so that moving one stream onto 0, 1 or 2
  // cannot overwrite another's source; for example, a Descriptor stream 1 whose fd is 0 would be
  // lost if stream 0 were moved first.
  int sources[3];
  for (int i = 0; i < 3; ++i) {
    const StandardStream& stream = setup.streams[i];
    int opened = -1;
    switch (stream.kind) {
      case StandardStream::Kind::Null:
        opened = ::open("/dev/null", O_RDWR);
        break;
      case StandardStream::Kind::File:
        opened = i == 0 ? ::open(stream.path.c_str(), O_RDONLY)
                        : ::open(stream.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        break;
      case StandardStream::Kind::Descriptor:
        opened = stream.fd;
        break;
      case StandardStream::Kind::Closed:
        break;
    }
    // A stream that should be open but could not be opened ends the child with 126 before exec.
    if (stream.kind != StandardStream::Kind::Closed && opened < 0) ::_exit(126);
    // The high copies are close-on-exec, so only the dup2 results at 0, 1 and 2 survive exec.
    sources[i] = opened < 0 ? -1 : ::fcntl(opened, F_DUPFD_CLOEXEC, kHighDescriptor + i);
  }
  // The program's descriptor is lifted above the stream copies, so replacing 0 to 2 cannot disturb
  // it.
  const int program = setup.programDescriptor < 0
                          ? -1
                          : ::fcntl(setup.programDescriptor, F_DUPFD_CLOEXEC, kHighDescriptor + 3);
  for (int i = 0; i < 3; ++i) {
    // A Closed stream, or one whose high copy could not be made, leaves that number closed in the
    // child.
    if (sources[i] < 0) {
      ::close(i);
    } else if (::dup2(sources[i], i) != i) {
      ::_exit(126);
    }
  }
  // Nothing else of the test's reaches the program.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    // Where close_range fails, descriptors below 1024 are marked one by one instead.
    for (int fd = 3; fd < 1024; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }

  // Programs the tests kill leave no core files behind.
  const struct rlimit noCore { 0, 0 };
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (setup.fileSizeLimit) {
    struct rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes and the hard limit read above is kept; a soft limit above it
    // makes setrlimit fail and the child exit with 126.
    limit.rlim_cur = *setup.fileSizeLimit;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  if (setup.memoryLimit) {
    struct rlimit limit;
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = *setup.memoryLimit;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
  }
  if (::chdir(setup.workingFolder.c_str()) != 0) ::_exit(126);
  if (program >= 0) {
    ::fexecve(program, argv, envp);
  } else {
    ::execve(setup.program.c_str(), argv, envp);
  }
  ::_exit(127);
}

// A status that is neither an exit nor a termination signal yields the defaults: not exited,
// status -1, signal 0.
ChildEnd endOf(int status) {
  ChildEnd end;
  if (WIFEXITED(status)) {
    end.exited = true;
    end.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

}  // namespace

// The arrays are built before fork because allocating after fork is not async-signal-safe; argv
// and envp point into `arguments` and `environment`, which stay alive in the child until exec
// replaces it.
ChildProcess::ChildProcess(const ChildSetup& setup) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> arguments{setup.program};
  arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
  std::vector<char*> argv = pointers(arguments);
  std::vector<std::string> environment = childEnvironment(setup.environment);
  std::vector<char*> envp = pointers(environment);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // In the child becomeChild never returns; the parent keeps the pid and returns.
  if (pid_ == 0) becomeChild(setup, argv.data(), envp.data());
}

ChildProcess::~ChildProcess() {
  // A recorded end means the child was already reaped, so nothing is killed.
  if (end_ || pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status;
  // The wait is repeated only when interrupted by a signal, so the killed child is reaped.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

void ChildProcess::signal(int number) const {
  // Once the end is recorded the process id may belong to another process, so no signal is sent.
  if (!end_) ::kill(pid_, number);
}

std::optional<ChildEnd> ChildProcess::waitFor(std::chrono::milliseconds deadline) {
  waitUntil(
      [&] {
        int status;
        // WNOHANG makes each poll return at once, and the status is taken only when this child was
        // reaped; once end_ holds, the poll ends and later calls return it.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) end_ = endOf(status);
        return end_.has_value();
      },
      deadline);
  return end_;
}

ChildEnd runChild(const ChildSetup& setup, std::chrono::milliseconds deadline) {
  ChildProcess child(setup);
  if (auto end = child.waitFor(deadline)) return *end;
  child.signal(SIGKILL);
  // The killed child gets ten seconds to be reaped; if that passes too, a SIGKILL end is reported
  // anyway.
  if (auto end = child.waitFor(std::chrono::seconds(10))) return *end;
  return ChildEnd{false, -1, SIGKILL};
}

}  // namespace quillora::testing
