// The built brisko as services, shells and cron start it, and as they stop
// it: killed while it writes, with standard streams closed or leading into
// closed pipes, under a file size limit, from a path longer than the
// system's limit.
// Whatever happens, the folder holds the whole old page or the whole new one
// and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/CompilePage.h"
#include "compiler/FileTypes.h"
#include "compiler/pages/PageMarkup.h"
#include "fastcompile/Brisko.h"
#include "messages/RunMessages.h"
#include "settings/SettingsFile.h"
#include "support/ChildProcess.h"
#include "support/FakePlatform.h"
#include "support/NamedCase.h"
#include "support/PageCheck.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;
using namespace std::chrono_literals;

constexpr const char* kOldPage = "<html><body>the page of an earlier run</body></html>\r\n";
const std::string kSettingsLine = "brisko: " + std::string(kSaveSettingsFirst) + "\n";

std::string playlistOf(int tracks) {
  std::string text = "#EXTM3U\r\n";
  for (int i = 1; i <= tracks; ++i) {
    text += "#EXTINF:" + std::to_string(60 + i % 600) + ",Artist " + std::to_string(i) +
            " - Song\r\nmusic/" + std::to_string(i) + ".mp3\r\n";
  }
  return text;
}

// A copy of the built brisko with its settings file in one folder; the
// playlist and an earlier page in another.
class BriskoProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path built = std::filesystem::path(QUILLORA_BIN_DIR) / "brisko";
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    std::filesystem::copy_file(built, program_ / "brisko");
    writeFile(folder_ / "page.html", kOldPage);
  }

  // The settings for `list`, a playlist named in the folder, and the page.
  void arrange(const std::string& playlist, const std::string& list = "list.m3u") {
    writeFile(folder_ / list.substr(0, list.find('\0')), playlist);
    const std::string at = folder_.path().string() + "/";
    settings_ = check::coloredSettingsValues(at + list, at + "page.html");
    writeFile(program_ / "Quillora.cfg", settingsText(settings_));
  }

  // The page a run without trouble makes from the arranged settings.
  std::string expectedPage() const {
    TempFolder other;
    PageSettings settings = settings_.page;
    settings.savePath = other / "page.html";
    FakePlatform platform;
    compilePage(settings, kBriskoFooterStyle, platform);
    return readFile(settings.savePath);
  }

  ChildSetup setup() const {
    ChildSetup setup;
    setup.program = program_ / "brisko";
    setup.streams[1] = StandardStream::file(capture_ / "out");
    setup.streams[2] = StandardStream::file(capture_ / "err");
    return setup;
  }
  std::string out() const { return readCapture("out"); }
  std::string err() const { return readCapture("err"); }
  std::string readCapture(const std::string& name) const {
    return std::filesystem::exists(capture_ / name) ? readFile(capture_ / name) : "";
  }

  TempFolder program_;
  TempFolder folder_;
  TempFolder capture_;
  SettingsValues settings_;
};

// --- Killed while it writes -------------------------------------------------

// The size of the page file `pid` is writing in `folder`, found among its
// descriptors; -1 while it has none open there.
long long pageBeingWritten(pid_t pid, const std::string& folder) {
  const std::string descriptors = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
    std::error_code linkError;
    const std::string target = std::filesystem::read_symlink(entry.path(), linkError).string();
    if (linkError || !target.starts_with(folder + "/")) continue;
    const std::string name = target.substr(folder.size() + 1);
    if (name == "list.m3u") continue;
    struct stat info;
    if (::stat(entry.path().c_str(), &info) == 0) return info.st_size;
  }
  return -1;
}

struct KillCase : NamedCase {
  int signal;
};

class BriskoKillTest : public BriskoProcessTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(BriskoKillTest, LeavesTheWholeOldPageAndNoTemporaryFile) {
  arrange(playlistOf(300000));
  ChildProcess run(setup());
  // Strike in the middle of the page: it is open and a megabyte long.
  const bool writing =
      waitUntil([&] { return pageBeingWritten(run.pid(), folder_.path()) >= (1 << 20); }, 30s);
  ASSERT_TRUE(writing) << "the run never got to its page";
  run.signal(GetParam().signal);
  const std::optional<ChildEnd> end = run.waitFor(10s);
  ASSERT_TRUE(end) << "still running 10 s after the signal";

  if (end->exited) {
    EXPECT_EQ(end->exitStatus, 0) << "the run got to its end before the signal";
  } else {
    EXPECT_EQ(end->signal, GetParam().signal);
  }
  EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"list.m3u", "page.html"}));
  // A signal after the rename (ext4 finishes the new file's blocks inside
  // the rename call) leaves the whole new page.
  const std::string page = readFile(folder_ / "page.html");
  EXPECT_TRUE(page == kOldPage || page == expectedPage()) << "a torn page";
}

INSTANTIATE_TEST_SUITE_P(Signals, BriskoKillTest,
                         ::testing::Values(KillCase{"SIGKILL", SIGKILL},
                                           KillCase{"SIGTERM", SIGTERM}, KillCase{"SIGINT", SIGINT},
                                           KillCase{"SIGHUP", SIGHUP}, KillCase{"SIGQUIT", SIGQUIT},
                                           KillCase{"SIGALRM", SIGALRM}),
                         caseName);

// --- Standard streams closed or leading nowhere -------------------------------

// Opens a pipe and closes its reading end: writing into the other end fails
// with EPIPE, or raises SIGPIPE where that is not ignored.
class BrokenPipe {
 public:
  BrokenPipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    ::close(ends[0]);
    writeEnd_ = ends[1];
  }
  ~BrokenPipe() { ::close(writeEnd_); }
  BrokenPipe(const BrokenPipe&) = delete;
  BrokenPipe& operator=(const BrokenPipe&) = delete;
  int writeEnd() const { return writeEnd_; }

 private:
  int writeEnd_;
};

enum class Stream { Open, Closed, BrokenPipe, FullDisk };

struct StreamCase : NamedCase {
  Stream in, out, err;
};

class BriskoStreamTest : public BriskoProcessTest,
                         public ::testing::WithParamInterface<StreamCase> {};

// Whatever happens to its messages, a run whose page was made ends with 0
// and leaves the whole page and nothing else.
TEST_P(BriskoStreamTest, MakesTheWholePageAndEndsWithZero) {
  arrange(playlistOf(2000));
  const std::string expected = expectedPage();
  BrokenPipe pipe;
  ChildSetup setup = this->setup();
  const Stream streams[3] = {GetParam().in, GetParam().out, GetParam().err};
  for (int i = 0; i < 3; ++i) {
    switch (streams[i]) {
      case Stream::Open:
        break;
      case Stream::Closed:
        setup.streams[i] = StandardStream::closed();
        break;
      case Stream::BrokenPipe:
        setup.streams[i] = StandardStream::descriptor(pipe.writeEnd());
        break;
      case Stream::FullDisk:
        setup.streams[i] = StandardStream::file("/dev/full");
        break;
    }
  }

  const ChildEnd end = runChild(setup);

  EXPECT_TRUE(end.exited) << "killed by signal " << end.signal;
  EXPECT_EQ(end.exitStatus, 0);
  EXPECT_TRUE(readFile(folder_ / "page.html") == expected) << "the page is not the whole new page";
  EXPECT_EQ(readFile(program_ / "Quillora.cfg"), settingsText(settings_));
  EXPECT_EQ(program_.entries(), (std::vector<std::string>{"Quillora.cfg", "brisko"}));
  EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"list.m3u", "page.html"}));
  if (GetParam().out == Stream::Open) {
    EXPECT_EQ(out(), "Done!\n");
  }
  if (GetParam().err == Stream::Open) {
    EXPECT_EQ(err(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, BriskoStreamTest,
    ::testing::Values(
        StreamCase{"inputClosed", Stream::Closed, Stream::Open, Stream::Open},
        StreamCase{"outputClosed", Stream::Open, Stream::Closed, Stream::Open},
        StreamCase{"errorClosed", Stream::Open, Stream::Open, Stream::Closed},
        StreamCase{"inputAndErrorClosed", Stream::Closed, Stream::Open, Stream::Closed},
        StreamCase{"outputAndErrorClosed", Stream::Open, Stream::Closed, Stream::Closed},
        StreamCase{"allClosed", Stream::Closed, Stream::Closed, Stream::Closed},
        StreamCase{"outputIntoClosedPipe", Stream::Open, Stream::BrokenPipe, Stream::Open},
        StreamCase{"errorIntoClosedPipe", Stream::Open, Stream::Open, Stream::BrokenPipe},
        StreamCase{"bothIntoClosedPipe", Stream::Open, Stream::BrokenPipe, Stream::BrokenPipe},
        StreamCase{"outputOnFullDisk", Stream::Open, Stream::FullDisk, Stream::Open},
        StreamCase{"errorOnFullDisk", Stream::Open, Stream::Open, Stream::FullDisk}),
    caseName);

// --- Limits -------------------------------------------------------------------

// As under `ulimit -f`, with SIGXFSZ at its default action (ending the process).
TEST_F(BriskoProcessTest, AFileSizeLimitFailsTheRunWithTheReason) {
  arrange(playlistOf(3000));
  const auto before = snapshot(folder_.path());
  ChildSetup setup = this->setup();
  setup.fileSizeLimit = 100000;

  const ChildEnd end = runChild(setup);

  EXPECT_TRUE(end.exited) << "killed by signal " << end.signal;
  EXPECT_EQ(end.exitStatus, 1);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(err(), kSettingsLine + "brisko: Making the page failed (cannot write \"" +
                       (folder_ / "page.html") +
                       "\": File too large). An earlier page is left as it was.\n");
  EXPECT_EQ(snapshot(folder_.path()), before);
}

// A hand-edited settings file with a NUL byte in a path: the file named up
// to the NUL is not the one the whole text names.
TEST_F(BriskoProcessTest, APathWithANulCharacterFailsTheRun) {
  arrange(playlistOf(3), std::string("list.m3u\0.pls", 13));
  const auto before = snapshot(folder_.path());

  const ChildEnd end = runChild(setup());

  EXPECT_EQ(end.exitStatus, 1);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(err(), kSettingsLine + "brisko: The playlist cannot be read (cannot open \"" +
                       (folder_ / "list.m3u") +
                       "\\0.pls\": a path cannot hold a NUL character). Choose another one with "
                       "\"Choose List\".\n");
  EXPECT_EQ(snapshot(folder_.path()), before);
}

// The settings' playlist of a wrong type, its name cut by a NUL byte: the
// message names it with the byte escaped, never a raw NUL on the terminal.
TEST_F(BriskoProcessTest, ASettingsMessageShowsANulByteEscaped) {
  arrange(playlistOf(3), std::string("list.m3u\0.txt", 13));
  const auto before = snapshot(folder_.path());

  const ChildEnd end = runChild(setup());

  EXPECT_EQ(end.exitStatus, 1);
  EXPECT_EQ(err(), "brisko: " + wrongPlaylistTypeText() + "\n" + kSettingsLine +
                       "brisko: settings: the playlist \"" + (folder_ / "list.m3u") +
                       "\\0.txt\" is of no type that is read\n");
  EXPECT_EQ(err().find('\0'), std::string::npos);
  EXPECT_EQ(snapshot(folder_.path()), before);
}

// --- A program path longer than the system's limit ---------------------------

// A chain of folders whose path is longer than PATH_MAX, made and removed
// step by step from each folder's descriptor.
class DeepFolder {
 public:
  DeepFolder(const std::string& parent, int depth) : parent_(parent), depth_(depth) {
    int at = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && at >= 0; ++i) {
      ::mkdirat(at, kName.c_str(), 0700);
      const int next = ::openat(at, kName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(at);
      at = next;
    }
    fd_ = at;
  }
  ~DeepFolder() {
    ::close(fd_);
    std::vector<int> chain{::open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    for (int i = 0; i < depth_; ++i) {
      chain.push_back(::openat(chain.back(), kName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    ::unlinkat(chain.back(), "brisko", 0);
    for (int i = depth_; i > 0; --i) {
      ::close(chain[i]);
      ::unlinkat(chain[i - 1], kName.c_str(), AT_REMOVEDIR);
    }
    ::close(chain[0]);
  }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;
  int fd() const { return fd_; }
  std::size_t pathLength() const { return parent_.size() + depth_ * (kName.size() + 1); }

 private:
  const std::string kName = std::string(250, 'd');
  std::string parent_;
  int depth_;
  int fd_ = -1;
};

// brisko read the settings file of the working folder when it could not
// read its own path: here the folder of an earlier copy.
TEST_F(BriskoProcessTest, AProgramPathTooLongToReadFailsTheRun) {
  arrange(playlistOf(3));
  const auto before = snapshot(folder_.path());
  TempFolder programs;
  DeepFolder deep(programs.path(), 20);
  ASSERT_GT(deep.pathLength(), static_cast<std::size_t>(PATH_MAX));
  {
    const std::string bytes = readFile(program_ / "brisko");
    const int copy = ::openat(deep.fd(), "brisko", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    ASSERT_GE(copy, 0) << std::strerror(errno);
    EXPECT_EQ(::write(copy, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(copy);
  }
  const int program = ::openat(deep.fd(), "brisko", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(program, 0);
  ChildSetup setup = this->setup();
  setup.programDescriptor = program;
  setup.workingFolder = program_.path();  // holds a settings file of its own

  const ChildEnd end = runChild(setup);
  ::close(program);

  EXPECT_EQ(end.exitStatus, 1);
  EXPECT_EQ(out(), "");
  // A sanitizer build adds a warning of its own about the same path.
  std::string own;
  std::istringstream lines(err());
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("brisko: ")) own += line + "\n";
  }
  EXPECT_EQ(own, kSettingsLine +
                     "brisko: settings: cannot read the program's own path: File name too long\n");
  EXPECT_EQ(snapshot(folder_.path()), before);
}

}  // namespace
}  // namespace quillora
