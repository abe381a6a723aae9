// Replacing a file through a temporary one, with both kinds of temporary
// file: the unnamed one of file systems that allow it and the named one of
// the others. Writers are child processes where a kill must be real; the
// test drives each step and waits for each with a deadline. Runs that die
// leave nothing a later run does not remove, runs still writing keep their
// files, the new file keeps the old one's owner, group and mode, and the
// temporary name fits wherever the file's name fits.
#include "platform/PosixReplacement.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/PosixFiles.h"
#include "platform/ProcessStart.h"
#include "support/ChildProcess.h"
#include "support/NamedCase.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;
using namespace std::chrono_literals;

void replaceWith(const std::string& path, const std::string& bytes, TemporaryFile kind) {
  auto sink = openPosixReplacement(path, {.temporary = kind});
  sink->write(bytes);
  sink->commit();
}

// A process that starts replacing `path` as the programs do (after
// prepareProcess()), writes `bytes`, says so and waits until it is told to
// commit, or is killed.
class WritingChild {
 public:
  WritingChild(const std::string& path, TemporaryFile kind, const std::string& bytes) {
    int ready[2], go[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe2 failed");
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      int status = 2;
      const struct rlimit noCore { 0, 0 };
      ::setrlimit(RLIMIT_CORE, &noCore);
      try {
        prepareProcess();
        auto sink = openPosixReplacement(path, {.temporary = kind});
        sink->write(bytes);
        char byte = 'r';
        if (::write(ready[1], &byte, 1) == 1 && ::read(go[0], &byte, 1) == 1) {
          sink->commit();
          status = 0;
        }
      } catch (...) {
      }
      ::_exit(status);
    }
    ::close(ready[1]);
    ::close(go[0]);
    ready_ = ready[0];
    go_ = go[1];
  }
  ~WritingChild() {
    if (!ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(ready_);
    ::close(go_);
  }
  WritingChild(const WritingChild&) = delete;
  WritingChild& operator=(const WritingChild&) = delete;

  // Whether the child has written its bytes within the deadline.
  bool written(std::chrono::milliseconds deadline) {
    struct pollfd wait {
      ready_, POLLIN, 0
    };
    char byte;
    return ::poll(&wait, 1, static_cast<int>(deadline.count())) == 1 &&
           ::read(ready_, &byte, 1) == 1;
  }
  ChildEnd commit() {
    const char byte = 'c';
    if (::write(go_, &byte, 1) != 1) return {};
    return end();
  }
  ChildEnd kill(int signal) {
    ::kill(pid_, signal);
    return end();
  }

 private:
  ChildEnd end() {
    ChildEnd result;
    int status = 0;
    const bool done = waitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, 10s);
    if (!done) return result;
    ended_ = true;
    result.exited = WIFEXITED(status);
    result.exitStatus = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
  }

  pid_t pid_ = -1;
  int ready_ = -1;
  int go_ = -1;
  bool ended_ = false;
};

struct Kind : NamedCase {
  TemporaryFile kind;
};

class PosixReplacementTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override { descriptors_ = openDescriptors(); }
  void TearDown() override { EXPECT_EQ(openDescriptors(), descriptors_) << "a descriptor leaked"; }
  TemporaryFile kind() const { return GetParam().kind; }

  TempFolder folder_;
  int descriptors_ = 0;
};

// A run killed while it writes leaves the old file, and no temporary file
// where a signal can be caught. Only SIGKILL cannot be caught: the named
// file it leaves is a later run's to remove (see below).
TEST_P(PosixReplacementTest, ASignalThatEndsTheWriterLeavesTheOldFileAndNothingElse) {
  const std::string page = folder_ / "page.html";
  writeFile(page, "old page\r\n");
  const auto before = snapshot(folder_.path());
  std::vector<int> signals{SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1};
  if (kind() == TemporaryFile::Unnamed) signals.push_back(SIGKILL);
  for (int signal : signals) {
    WritingChild child(page, kind(), std::string(300000, 'x'));
    ASSERT_TRUE(child.written(10s)) << "signal " << signal;
    const ChildEnd end = child.kill(signal);
    EXPECT_EQ(end.signal, signal);
    EXPECT_EQ(snapshot(folder_.path()), before) << "signal " << signal;
  }
}

// A run killed by SIGKILL leaves its named file; a later replacement of the
// same file removes it, but not the file of a run that is writing right now,
// nor files of any other naming.
TEST_P(PosixReplacementTest, ALaterRunRemovesTheFilesOfKilledRunsOnly) {
  const std::string page = folder_ / "page.html";
  writeFile(page, "old page\r\n");
  WritingChild live(page, TemporaryFile::Named, "live run\r\n");
  ASSERT_TRUE(live.written(10s));
  const std::vector<std::string> withLive = folder_.entries();
  ASSERT_EQ(withLive.size(), 2u) << "the page and the live run's file";
  {
    WritingChild killed(page, TemporaryFile::Named, "killed run");
    ASSERT_TRUE(killed.written(10s));
    EXPECT_EQ(killed.kill(SIGKILL).signal, SIGKILL);
  }
  ASSERT_EQ(folder_.entries().size(), 3u) << "the killed run's file is left";
  std::vector<std::string> expected = {
      ".page.html.AbCdEf",                // another program's (rsync names so)
      ".page.html.quillora-AbC",          // not of the form
      ".page.html.quillora-AbCdEf.part",  // not of the form
      "page.html.quillora-AbCdEf",        // not hidden
      ".other.html.quillora-AbCdEf",      // another file's
  };
  for (const std::string& name : expected) writeFile(folder_ / name, "keep");

  replaceWith(page, "new page\r\n", kind());

  expected.insert(expected.end(), withLive.begin(), withLive.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_.entries(), expected);
  EXPECT_EQ(readFile(page), "new page\r\n");

  const ChildEnd end = live.commit();
  EXPECT_TRUE(end.exited && end.exitStatus == 0);
  EXPECT_EQ(readFile(page), "live run\r\n");
}

// brisko on a folder of 10,000 playlists read the folder once per page; one
// process's sweeps read each folder once and still clear every page's files.
TEST_P(PosixReplacementTest, SweepsReadAFolderOnceAndClearEachPagesFiles) {
  const std::vector<std::string> kept = {".a.html.AbCdEf", ".c.html.quillora-AbC",
                                         "a.html.quillora-AbCdEf"};
  for (const std::string& name : kept) writeFile(folder_ / name, "keep");
  writeFile(folder_ / ".a.html.quillora-AbCdEf", "stale");
  writeFile(folder_ / ".b.html.quillora-XyZ123", "stale");
  TemporaryFileSweeps sweeps;
  const auto replace = [&](const std::string& name) {
    auto sink = openPosixReplacement(folder_ / name, {.temporary = kind(), .sweeps = &sweeps});
    sink->write(name);
    sink->commit();
  };

  replace("a.html");
  EXPECT_TRUE(std::filesystem::exists(folder_ / ".b.html.quillora-XyZ123"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / ".a.html.quillora-AbCdEf"));
  // Left after the folder was read: a later process's to clear.
  writeFile(folder_ / ".a.html.quillora-Later1", "stale");
  replace("b.html");
  replace("a.html");

  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {".a.html.quillora-Later1", "a.html", "b.html"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_.entries(), expected);
}

// A cron job run by root remade a page that belonged to the web server's
// user, mode 0600: the new page was root's, and the owner could no longer
// read it.
TEST_P(PosixReplacementTest, TheNewFileKeepsTheOwnerGroupAndModeOfTheOld) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const std::string page = folder_ / "page.html";
  for (const auto& [uid, gid, mode] :
       {std::tuple{65534u, 65534u, 0600u}, std::tuple{4242u, 4343u, 0640u},
        std::tuple{0u, 4343u, 0664u}}) {
    writeFile(page, "old");
    ASSERT_EQ(::chown(page.c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod(page.c_str(), mode), 0);
    replaceWith(page, "new", kind());
    struct stat info;
    ASSERT_EQ(::stat(page.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, uid);
    EXPECT_EQ(info.st_gid, gid);
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(readFile(page), "new");
  }
}

// A user who may not give a file away keeps at least its group, being a
// member of it: the child runs as nobody, in group 4343 besides its own.
TEST_P(PosixReplacementTest, AUserKeepsTheGroupOfAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  const std::string page = folder_ / "page.html";
  writeFile(page, "old");
  ASSERT_EQ(::chown(page.c_str(), 4242, 4343), 0);
  ASSERT_EQ(::chmod(page.c_str(), 0664), 0);
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0777), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const gid_t groups[] = {4343};
    int status = 3;
    if (::setgroups(1, groups) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) {
      try {
        replaceWith(page, "new", GetParam().kind);
        status = 0;
      } catch (...) {
        status = 4;
      }
    }
    ::_exit(status);
  }
  int status = -1;
  ASSERT_TRUE(waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10s));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  struct stat info;
  ASSERT_EQ(::stat(page.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);  // as before: nobody may give a file away
  EXPECT_EQ(info.st_gid, 4343u);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
  EXPECT_EQ(readFile(page), "new");
}

// The name of a named temporary file, seen while it is written; empty for
// an unnamed one.
std::string temporaryNameWhileWriting(const TempFolder& folder, const std::string& name,
                                      TemporaryFile kind, const std::string& bytes) {
  auto sink = openPosixReplacement(folder / name, {.temporary = kind});
  sink->write(bytes);
  std::string seen;
  for (const std::string& entry : folder.entries()) {
    if (entry != name) seen = entry;
  }
  sink->commit();
  return seen;
}

bool wholeUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead >= 0x80 && lead < 0xC0) return false;
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The temporary name took 8 bytes more than the page's, so a page name near
// NAME_MAX could not be written; it is now never longer than the page's
// (or than 32 bytes for shorter names), and never cuts a character in two.
TEST_P(PosixReplacementTest, TheTemporaryNameFitsWhereverTheNameFits) {
  std::vector<std::string> names{"p",
                                 "page.html",
                                 std::string(15, 'p'),
                                 std::string(16, 'p'),
                                 std::string(40, 'p') + ".html",
                                 std::string(250, 'p') + ".html"};
  std::string umlauts;
  while (umlauts.size() < 249) umlauts += "\xC3\xA4";  // ä; 250 bytes, cut falls mid-letter
  names.push_back(umlauts + ".html");
  for (const std::string& name : names) {
    writeFile(folder_ / name, "old");
    const std::string seen = temporaryNameWhileWriting(folder_, name, kind(), "new\r\n");
    EXPECT_EQ(readFile(folder_ / name), "new\r\n") << name;
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{name}) << name;
    if (kind() == TemporaryFile::Unnamed) {
      EXPECT_EQ(seen, "") << "an unnamed file has no name while it is written";
    } else {
      EXPECT_TRUE(seen.starts_with(".")) << seen;
      EXPECT_LE(seen.size(), std::max<std::size_t>(name.size(), 32)) << seen;
      EXPECT_TRUE(wholeUtf8(seen)) << seen;
    }
    std::filesystem::remove(folder_ / name);
  }
}

// A short page name at the end of a path one byte under PATH_MAX: the
// temporary file's path was longer than the system takes.
TEST_P(PosixReplacementTest, APathJustUnderTheSystemsLimitCanBeReplaced) {
  const std::string name = "page.html";
  std::string folder = folder_.path().string();
  while (folder.size() + 1 + name.size() < PATH_MAX - 1) {
    const std::size_t room = PATH_MAX - 1 - folder.size() - 1 - 1 - name.size();
    folder += "/" + std::string(std::min<std::size_t>(room, 200), 'f');
    ASSERT_TRUE(std::filesystem::create_directory(folder));
  }
  const std::string page = folder + "/" + name;
  ASSERT_EQ(page.size(), static_cast<std::size_t>(PATH_MAX - 1));
  writeFile(page, "old");
  replaceWith(page, "new\r\n", kind());
  EXPECT_EQ(readFile(page), "new\r\n");
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    entries.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(entries, std::vector<std::string>{name});
}

// Failures before the commit leave the old file and no temporary one.
TEST_P(PosixReplacementTest, AnAbandonedOrFailedReplacementLeavesNothing) {
  const std::string page = folder_ / "page.html";
  writeFile(page, "old");
  {
    auto sink = openPosixReplacement(page, {.syncOnCommit = true, .temporary = kind()});
    sink->write(std::string(200000, 'x'));
  }
  EXPECT_EQ(snapshot(folder_.path()),
            (std::map<std::string, std::string>{{"page.html", "file: old"}}));
  std::filesystem::remove(page);
  {
    auto sink = openPosixReplacement(page, {.syncOnCommit = true, .temporary = kind()});
    sink->write("a page that never arrives\r\n");
    std::filesystem::create_directory(page);
    EXPECT_THROW(sink->commit(), FileError);
  }
  EXPECT_EQ(snapshot(folder_.path()),
            (std::map<std::string, std::string>{{"page.html", "folder"}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PosixReplacementTest,
                         ::testing::Values(Kind{"unnamed", TemporaryFile::Unnamed},
                                           Kind{"named", TemporaryFile::Named}),
                         caseName);

}  // namespace
}  // namespace quillora
