// Word from the kernel that watched folders changed, as brisko --watch gets
// it: real folders, real inotify, real signals. The kernel queues changes, so
// a test makes them first and then waits, with no thread; a watchdog file
// ends a wait that would otherwise never end. The ending signals are sent to
// forked children, whose blocked signals stay their own.
#include "platform/InotifyChanges.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/PosixFiles.h"
#include "support/ChildProcess.h"
#include "support/NamedCase.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;
using namespace std::chrono_literals;
using Paths = std::vector<std::string>;

// Long enough that what a test did before its wait comes back as one batch.
constexpr std::chrono::milliseconds kQuiet = 50ms;
// How long a wait may take before the watchdog ends it.
constexpr std::chrono::milliseconds kDeadline = 10s;
constexpr const char* kWatchdogName = "watchdog-ended-the-wait";

// Opening FileChanges blocks the ending signals for good; the other tests of
// this program, and the children they fork, must not inherit that.
class SignalMaskKept {
 public:
  SignalMaskKept() { ::pthread_sigmask(SIG_BLOCK, nullptr, &saved_); }
  ~SignalMaskKept() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalMaskKept(const SignalMaskKept&) = delete;
  SignalMaskKept& operator=(const SignalMaskKept&) = delete;

 private:
  sigset_t saved_;
};

// Writes a file into a watched folder of its own once the deadline passes,
// so that a wait nothing ends returns that file, which no test expects.
class Watchdog {
 public:
  explicit Watchdog(std::string path)
      : thread_([path = std::move(path)](std::stop_token stop) {
          std::mutex mutex;
          std::condition_variable_any wakeUp;
          std::unique_lock lock(mutex);
          wakeUp.wait_for(lock, stop, kDeadline, [] { return false; });
          if (!stop.stop_requested()) writeFile(path, "");
        }) {}

 private:
  std::jthread thread_;
};

void rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    throw std::runtime_error("cannot rename " + from + ": " + std::strerror(errno));
  }
}

bool holds(const Paths& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

class FileChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    changes_ = openFileChanges();
    changes_->watchFolder(watchdogFolder_.path());
  }

  // The next batch, or the watchdog's file when none comes in time.
  Paths nextBatch(std::chrono::milliseconds quiet = kQuiet) {
    Watchdog watchdog(watchdogFolder_ / kWatchdogName);
    auto paths = changes_->waitForChanges(quiet);
    if (!paths) {
      ADD_FAILURE() << "the wait ended as if the program were asked to end";
      return {};
    }
    return *paths;
  }

  // Declared first, so that the mask comes back after everything else went.
  SignalMaskKept mask_;
  TempFolder folder_;
  TempFolder watchdogFolder_;
  std::unique_ptr<FileChanges> changes_;
};

// What each kind of change to a watched folder comes back as. `before` names
// are there before the watch begins (a name ending in "/" is a folder);
// `reported` are names in the watched folder, in order.
struct Change : NamedCase {
  std::vector<std::string> before;
  // Gets the watched folder and a folder outside it.
  std::function<void(const TempFolder& watched, const TempFolder& outside)> make;
  std::vector<std::string> reported;
};

class ChangeTest : public FileChangesTest, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangeTest, ComesBackAsThePathsChanged) {
  TempFolder outside;
  for (const std::string& name : GetParam().before) {
    if (name.ends_with('/')) {
      std::filesystem::create_directory(folder_ / name);
    } else {
      writeFile(folder_ / name, "before\n");
    }
  }
  changes_->watchFolder(folder_.path());
  GetParam().make(folder_, outside);
  Paths expected;
  for (const std::string& name : GetParam().reported) expected.push_back(folder_ / name);
  EXPECT_EQ(nextBatch(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChangeTest,
    ::testing::Values(
        Change{{"writtenAndClosed"},
               {},
               [](const TempFolder& in, const TempFolder&) { writeFile(in / "a.m3u", "new\n"); },
               {"a.m3u"}},
        Change{{"rewritten"},
               {"a.m3u"},
               [](const TempFolder& in, const TempFolder&) { writeFile(in / "a.m3u", "new\n"); },
               {"a.m3u"}},
        Change{
            {"deleted"},
            {"a.m3u"},
            [](const TempFolder& in, const TempFolder&) { std::filesystem::remove(in / "a.m3u"); },
            {"a.m3u"}},
        Change{{"movedIn"},
               {},
               [](const TempFolder& in, const TempFolder& out) {
                 writeFile(out / "a.m3u", "new\n");
                 rename(out / "a.m3u", in / "a.m3u");
               },
               {"a.m3u"}},
        Change{{"movedOut"},
               {"a.m3u"},
               [](const TempFolder& in, const TempFolder& out) {
                 rename(in / "a.m3u", out / "a.m3u");
               },
               {"a.m3u"}},
        Change{{"renamedWithin"},
               {"a.m3u"},
               [](const TempFolder& in, const TempFolder&) { rename(in / "a.m3u", in / "b.m3u"); },
               {"a.m3u", "b.m3u"}},
        // Gedit, Qt's QSaveFile and most atomic writers: the temporary file
        // came and went within the batch, so only the playlist is reported.
        Change{{"savedThroughTemporaryFile"},
               {"a.m3u"},
               [](const TempFolder& in, const TempFolder&) {
                 writeFile(in / ".a.m3u.XXq1", "new\n");
                 rename(in / ".a.m3u.XXq1", in / "a.m3u");
               },
               {"a.m3u"}},
        // Vim and Emacs: the old file moves to a backup name, the new one is
        // written, the backup goes.
        Change{{"savedWithBackup"},
               {"a.m3u"},
               [](const TempFolder& in, const TempFolder&) {
                 rename(in / "a.m3u", in / "a.m3u~");
                 writeFile(in / "a.m3u", "new\n");
                 std::filesystem::remove(in / "a.m3u~");
               },
               {"a.m3u"}},
        Change{{"severalFilesEachOnce"},
               {"b.m3u"},
               [](const TempFolder& in, const TempFolder&) {
                 writeFile(in / "a.m3u", "1\n");
                 writeFile(in / "b.m3u", "2\n");
                 writeFile(in / "a.m3u", "3\n");
                 std::filesystem::remove(in / "b.m3u");
               },
               {"a.m3u", "b.m3u"}},
        // Such a batch alone would be empty: the wait goes on to the next.
        Change{{"onlyATemporaryFileCameAndWent"},
               {},
               [](const TempFolder& in, const TempFolder&) {
                 writeFile(in / "4913", "");
                 std::filesystem::remove(in / "4913");
                 writeFile(in / "b.m3u", "new\n");
               },
               {"b.m3u"}},
        Change{{"folderCreated"},
               {},
               [](const TempFolder& in, const TempFolder&) {
                 std::filesystem::create_directory(in / "sub");
               },
               {"sub"}},
        Change{{"fileInSubfolderUnseen"},
               {"sub/"},
               [](const TempFolder& in, const TempFolder&) {
                 writeFile(in / "sub/x.m3u", "new\n");
                 writeFile(in / "b.m3u", "new\n");
               },
               {"b.m3u"}}),
    caseName);

TEST_F(FileChangesTest, ChangesAfterABatchComeInTheNext) {
  changes_->watchFolder(folder_.path());
  writeFile(folder_ / "a.m3u", "1\n");
  EXPECT_EQ(nextBatch(), Paths{folder_ / "a.m3u"});
  writeFile(folder_ / "b.m3u", "2\n");
  EXPECT_EQ(nextBatch(), Paths{folder_ / "b.m3u"});
}

// Each change within `quiet` of the one before starts the quiet time again:
// the third change comes after more than `quiet` since the first.
TEST_F(FileChangesTest, ChangesWithinTheQuietTimeComeAsOneBatch) {
  constexpr auto quiet = 500ms;
  constexpr auto between = 300ms;
  changes_->watchFolder(folder_.path());
  writeFile(folder_ / "a.m3u", "1\n");
  std::jthread laterChanges([this, between] {
    std::this_thread::sleep_for(between);
    writeFile(folder_ / "b.m3u", "2\n");
    std::this_thread::sleep_for(between);
    writeFile(folder_ / "c.m3u", "3\n");
  });
  EXPECT_EQ(nextBatch(quiet), (Paths{folder_ / "a.m3u", folder_ / "b.m3u", folder_ / "c.m3u"}));
}

TEST_F(FileChangesTest, WatchingAFolderTwiceReportsEachChangeOnce) {
  changes_->watchFolder(folder_.path());
  changes_->watchFolder(folder_.path());
  writeFile(folder_ / "a.m3u", "1\n");
  EXPECT_EQ(nextBatch(), Paths{folder_ / "a.m3u"});
}

// After a queue overflow no one knows what changed: every watched folder
// comes back as itself.
TEST_F(FileChangesTest, LostEventsReportEveryWatchedFolder) {
  std::ifstream limitFile("/proc/sys/fs/inotify/max_queued_events");
  long limit = 0;
  if (!(limitFile >> limit) || limit <= 0 || limit > (1L << 20)) {
    GTEST_SKIP() << "the kernel's queue length is unknown or too long to fill";
  }
  changes_->watchFolder(folder_.path());
  writeFile(folder_ / "a", "");
  writeFile(folder_ / "b", "");
  // Alternating names, since the kernel merges an event with the same one
  // just before it.
  for (long i = 0; i <= limit; ++i) {
    const int fd = ::open((folder_ / (i % 2 == 0 ? "a" : "b")).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  const Paths batch = nextBatch();
  EXPECT_TRUE(holds(batch, folder_.path().string())) << ::testing::PrintToString(batch);
  EXPECT_TRUE(holds(batch, watchdogFolder_.path().string())) << ::testing::PrintToString(batch);
}

// A watched folder that goes is reported as itself and watched no more:
// what is written where it went, or where it is now, is not its change.
struct FolderGone : NamedCase {
  // Gets the watched folder; returns the folder that holds its files now.
  std::function<std::string(const std::string& watched, const TempFolder& outside)> remove;
};

class FolderGoneTest : public FileChangesTest, public ::testing::WithParamInterface<FolderGone> {};

TEST_P(FolderGoneTest, IsReportedAsItselfAndWatchedNoMore) {
  TempFolder outside, still;
  const std::string watched = folder_ / "playlists";
  std::filesystem::create_directory(watched);
  changes_->watchFolder(watched);
  changes_->watchFolder(still.path());
  const std::string now = GetParam().remove(watched, outside);
  EXPECT_EQ(nextBatch(), Paths{watched});
  writeFile(now + "/x.m3u", "2\n");
  writeFile(still / "b.m3u", "3\n");
  EXPECT_EQ(nextBatch(), Paths{still / "b.m3u"});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FolderGoneTest,
    ::testing::Values(FolderGone{{"deletedAndMadeAgain"},
                                 [](const std::string& watched, const TempFolder&) {
                                   std::filesystem::remove_all(watched);
                                   std::filesystem::create_directory(watched);
                                   return watched;
                                 }},
                      FolderGone{{"movedAway"},
                                 [](const std::string& watched, const TempFolder& outside) {
                                   rename(watched, outside / "moved");
                                   return outside / "moved";
                                 }}),
    caseName);

struct Unwatchable : NamedCase {
  std::function<std::string(const TempFolder&)> path;  // made in the given folder
  std::function<std::string()> reason;
};

class UnwatchableTest : public FileChangesTest,
                        public ::testing::WithParamInterface<Unwatchable> {};

TEST_P(UnwatchableTest, ThrowsWithTheReason) {
  const std::string path = GetParam().path(folder_);
  try {
    changes_->watchFolder(path);
    FAIL() << "watched " << quotedPath(path);
  } catch (const FileError& error) {
    EXPECT_EQ(error.what(), "cannot watch " + quotedPath(path) + ": " + GetParam().reason());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnwatchableTest,
    ::testing::Values(Unwatchable{{"missing"},
                                  [](const TempFolder& in) { return in / "missing"; },
                                  [] { return std::string(std::strerror(ENOENT)); }},
                      Unwatchable{{"empty"},
                                  [](const TempFolder&) { return std::string(); },
                                  [] { return std::string(std::strerror(ENOENT)); }},
                      Unwatchable{{"aFile"},
                                  [](const TempFolder& in) {
                                    writeFile(in / "a.m3u", "");
                                    return in / "a.m3u";
                                  },
                                  [] { return std::string(std::strerror(ENOTDIR)); }},
                      // The system would watch the folder named by the text before the NUL.
                      Unwatchable{{"nulInPath"},
                                  [](const TempFolder& in) {
                                    return in.path().string() + std::string(1, '\0') + "x";
                                  },
                                  [] { return std::string(kNulInPath); }}),
    caseName);

TEST(FileChangesDescriptorsTest, AllCloseWithTheObject) {
  SignalMaskKept mask;
  TempFolder folder;
  const int before = openDescriptors();
  {
    auto changes = openFileChanges();
    changes->watchFolder(folder.path());
    EXPECT_THROW(changes->watchFolder(folder / "missing"), FileError);
  }
  EXPECT_EQ(openDescriptors(), before);
}

// An ending signal, in a child that opens FileChanges as brisko does.
struct EndingSignal : NamedCase {
  int signal;
  enum class When {
    BeforeTheWait,  // while the program works: held, not lost
    DuringTheWait,
    WithChangesPending,  // the program ends rather than remaking pages
  } when;
};

// How the child's run ended, as its exit status.
enum ChildResult { kEnded = 0, kReportedChanges = 10, kEndForgotten = 11, kThrew = 12 };

int waitInChild(const EndingSignal& ending, const std::string& folder, int ready) {
  try {
    auto changes = openFileChanges();
    changes->watchFolder(folder);
    if (ending.when == EndingSignal::When::WithChangesPending) writeFile(folder + "/a.m3u", "1\n");
    if (ending.when != EndingSignal::When::DuringTheWait) ::kill(::getpid(), ending.signal);
    const char byte = 'r';
    if (::write(ready, &byte, 1) != 1) return kThrew;
    if (changes->waitForChanges(kQuiet)) return kReportedChanges;
    // Asked once, the program stays asked, whatever changes next.
    writeFile(folder + "/b.m3u", "2\n");
    if (changes->waitForChanges(kQuiet)) return kEndForgotten;
    return kEnded;
  } catch (...) {
    return kThrew;
  }
}

// The third field of /proc/<pid>/stat: 'S' while it sleeps in a wait.
char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

class EndingSignalTest : public ::testing::TestWithParam<EndingSignal> {};

TEST_P(EndingSignalTest, EndsTheWaitWithNothing) {
  TempFolder folder;
  int ready[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As a fresh program starts: nothing blocked but what FileChanges blocks.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::close(ready[0]);
    ::_exit(waitInChild(GetParam(), folder.path().string(), ready[1]));
  }
  ::close(ready[1]);
  pollfd wait{ready[0], POLLIN, 0};
  char byte = 0;
  const bool started =
      ::poll(&wait, 1, static_cast<int>(kDeadline.count())) == 1 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  EXPECT_TRUE(started) << "the child did not come to its wait";
  if (started && GetParam().when == EndingSignal::When::DuringTheWait) {
    EXPECT_TRUE(waitUntil([&] { return processState(child) == 'S'; }, kDeadline));
    ::kill(child, GetParam().signal);
  }
  int status = 0;
  const bool ended =
      waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, kDeadline);
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the child was still waiting";
  }
  ASSERT_FALSE(WIFSIGNALED(status))
      << "the signal ended the child: " << strsignal(WTERMSIG(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kEnded)
      << "10: changes reported, 11: a later wait went on, 12: an exception";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignalTest,
    ::testing::Values(
        EndingSignal{{"termDuringTheWait"}, SIGTERM, EndingSignal::When::DuringTheWait},
        EndingSignal{{"intDuringTheWait"}, SIGINT, EndingSignal::When::DuringTheWait},
        EndingSignal{{"hupDuringTheWait"}, SIGHUP, EndingSignal::When::DuringTheWait},
        EndingSignal{{"termBeforeTheWait"}, SIGTERM, EndingSignal::When::BeforeTheWait},
        EndingSignal{{"intBeforeTheWait"}, SIGINT, EndingSignal::When::BeforeTheWait},
        EndingSignal{{"termWithChangesPending"}, SIGTERM, EndingSignal::When::WithChangesPending}),
    caseName);

}  // namespace
}  // namespace quillora
