// The real POSIX file layer, driven into failures that need no special
// rights (the tests may run as root, so file permissions prove nothing): a
// missing folder, a folder where a file should be, looping symbolic links
// (SymbolicLinkTest.cpp has the other links), a rename over a folder, a file
// size limit, a read error of the kernel's own, and files that are no
// regular files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "platform/PosixFiles.h"
#include "platform/PosixFolders.h"
#include "platform/PosixReplacement.h"
#include "settings/SettingsFile.h"
#include "support/FakePlatform.h"
#include "support/NamedCase.h"
#include "support/PageCheck.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileError& error) {
    return error.what();
  }
  return "(no failure)";
}

// Replaces `path` with `bytes` through the real layer.
void replaceWith(const std::string& path, const std::string& bytes) {
  auto sink = openPosixReplacement(path);
  sink->write(bytes);
  sink->commit();
}

PageSettings chosenSettings(const std::string& list, const std::string& page) {
  PageSettings settings;
  settings.listPath = list;
  settings.savePath = page;
  settings.bgColor = "#000000";
  settings.textColor = "#F0F0F0";
  settings.hlColor = "#000080";
  settings.hltextColor = "#FFFF00";
  settings.tableColor = "#C0C0C0";
  return settings;
}

class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { descriptors_ = openDescriptors(); }
  void TearDown() override { EXPECT_EQ(openDescriptors(), descriptors_) << "a descriptor leaked"; }

  TempFolder folder_;
  int descriptors_ = 0;
};

TEST_F(PosixFilesTest, AReplacementInAMissingFolderFailsWithTheReason) {
  const std::string path = folder_ / "missing/page.html";
  EXPECT_EQ(failureOf([&] { replaceWith(path, "x"); }),
            "cannot create \"" + path + "\": No such file or directory");
  EXPECT_TRUE(snapshot(folder_.path()).empty());
}

TEST_F(PosixFilesTest, AReplacementOfAFolderFails) {
  std::filesystem::create_directory(folder_ / "page.html");
  writeFile(folder_ / "page.html/inside", "kept");
  const auto before = snapshot(folder_.path());
  EXPECT_EQ(failureOf([&] { replaceWith(folder_ / "page.html", "x"); }),
            "cannot write \"" + (folder_ / "page.html") + "\": Is a directory");
  EXPECT_EQ(failureOf([&] { replaceWith(folder_.path().string() + "/", "x"); }),
            "cannot write \"" + folder_.path().string() + "/\": Is a directory");
  EXPECT_EQ(snapshot(folder_.path()), before);
  EXPECT_EQ(readFile(folder_ / "page.html/inside"), "kept");
}

TEST_F(PosixFilesTest, ALinkLoopFails) {
  std::filesystem::create_symlink("b.html", folder_ / "a.html");
  std::filesystem::create_symlink("a.html", folder_ / "b.html");
  const auto before = snapshot(folder_.path());
  EXPECT_EQ(failureOf([&] {
              openPosixReplacement(folder_ / "a.html", {.links = {NamedBy::User, kPageFiles}});
            }),
            "cannot write \"" + (folder_ / "a.html") + "\": Too many levels of symbolic links");
  EXPECT_EQ(failureOf([&] { openPosixSource(folder_ / "a.html"); }),
            "cannot open \"" + (folder_ / "a.html") + "\": Too many levels of symbolic links");
  EXPECT_EQ(snapshot(folder_.path()), before);
}

// A real rename failure: the page's path turns into a folder while the page
// is being written. The temporary file must go, the folder must stay.
TEST_F(PosixFilesTest, ARenameThatFailsRemovesTheTemporaryFile) {
  const std::string path = folder_ / "page.html";
  {
    auto sink = openPosixReplacement(path, {.syncOnCommit = true});
    sink->write("a page that never arrives\r\n");
    std::filesystem::create_directory(path);
    writeFile(path + "/inside", "kept");
    EXPECT_EQ(failureOf([&] { sink->commit(); }),
              "cannot replace \"" + path + "\": Is a directory");
  }
  EXPECT_EQ(snapshot(folder_.path()),
            (std::map<std::string, std::string>{{"page.html", "folder"}}));
  EXPECT_EQ(readFile(path + "/inside"), "kept");
}

TEST_F(PosixFilesTest, AReplacementAbandonedWithoutCommitLeavesTheOldFile) {
  const std::string path = folder_ / "page.html";
  writeFile(path, "old");
  {
    auto sink = openPosixReplacement(path);
    sink->write(std::string(200000, 'x'));
  }
  EXPECT_EQ(snapshot(folder_.path()),
            (std::map<std::string, std::string>{{"page.html", "file: old"}}));
}

// A real write failure without special rights: a file size limit makes
// write() fail with EFBIG part-way through the page.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST_F(PosixFilesTest, APageThatHitsTheFileSizeLimitFailsAndKeepsTheOldPage) {
  std::string playlist;
  for (int i = 1; i <= 2000; ++i) playlist += "#EXTINF:60,Track " + std::to_string(i) + "\nx.mp3\n";
  writeFile(folder_ / "list.m3u", playlist);
  writeFile(folder_ / "page.html", "old page\r\n");
  const auto before = snapshot(folder_.path());
  CompileResult result;
  {
    FileSizeLimit limit(100000);
    FakePlatform platform;  // the real files, no injected fault
    result = compilePage(chosenSettings(folder_ / "list.m3u", folder_ / "page.html"),
                         kQuilloraFooterStyle, platform);
  }
  EXPECT_EQ(result.outcome, CompileOutcome::Failed);
  EXPECT_EQ(result.error, "cannot write \"" + (folder_ / "page.html") + "\": File too large");
  EXPECT_EQ(snapshot(folder_.path()), before);
}

TEST_F(PosixFilesTest, ASettingsFileThatHitsTheFileSizeLimitKeepsTheOldOne) {
  const std::string path = folder_ / "Quillora.cfg";
  writeFile(path, "listold.m3u\r\n");
  const auto before = snapshot(folder_.path());
  FakePlatform platform;
  std::string failure;
  {
    FileSizeLimit limit(100);
    failure = failureOf([&] { writeSettings(platform, path, SettingsValues{}); });
  }
  EXPECT_EQ(failure, "cannot write \"" + path + "\": File too large");
  EXPECT_EQ(snapshot(folder_.path()), before);
}

// A playlist the kernel will not hand over fails the run and leaves the old
// page: /proc/self/mem answers reads at address 0 with EIO; /dev/zero, an
// endless line that ate memory, is no regular file.
struct UnreadablePlaylist : NamedCase {
  const char* linkTarget;
  const char* reason;  // after "cannot ... \"<path>\": "
  const char* verb;
};

class UnreadablePlaylistTest : public PosixFilesTest,
                               public ::testing::WithParamInterface<UnreadablePlaylist> {};

TEST_P(UnreadablePlaylistTest, FailsTheRunAndKeepsTheOldPage) {
  std::filesystem::create_symlink(GetParam().linkTarget, folder_ / "list.m3u");
  writeFile(folder_ / "page.html", "old page\r\n");
  const auto before = snapshot(folder_.path());
  FakePlatform platform;
  const CompileResult result = compilePage(
      chosenSettings(folder_ / "list.m3u", folder_ / "page.html"), kQuilloraFooterStyle, platform);
  EXPECT_EQ(result.outcome, CompileOutcome::Failed);
  EXPECT_EQ(result.error, std::string(GetParam().verb) + " \"" + (folder_ / "list.m3u") +
                              "\": " + GetParam().reason);
  EXPECT_EQ(snapshot(folder_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Sources, UnreadablePlaylistTest,
                         ::testing::Values(UnreadablePlaylist{"readError", "/proc/self/mem",
                                                              "Input/output error", "cannot read"},
                                           UnreadablePlaylist{"device", "/dev/zero",
                                                              "not a regular file", "cannot open"}),
                         caseName);

// A hand-edited settings file can hold a NUL byte in a path. The system
// reads a path only up to it: "list.m3u<NUL>.pls" opened list.m3u, which the
// run then read as the PLS file the whole text names.
struct NulPath : NamedCase {
  std::string list, page;
  const char* failure;  // "<list>" and "<page>" stand for the paths
};

class NulPathTest : public PosixFilesTest, public ::testing::WithParamInterface<NulPath> {};

TEST_P(NulPathTest, NamesNoFileAndFailsTheRun) {
  writeFile(folder_ / "list.m3u", "#EXTINF:61,One\nx.mp3\n");
  writeFile(folder_ / "page.html", "old page\r\n");
  const auto before = snapshot(folder_.path());
  const std::string at = folder_.path().string() + "/";
  FakePlatform platform;
  const CompileResult result = compilePage(
      chosenSettings(at + GetParam().list, at + GetParam().page), kQuilloraFooterStyle, platform);
  std::string failure = GetParam().failure;
  for (const char* name : {"<list>", "<page>"}) {
    const std::string path = at + (name[1] == 'l' ? GetParam().list : GetParam().page);
    std::string shown;
    for (char c : path) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    if (auto found = failure.find(name); found != std::string::npos) {
      failure.replace(found, 6, shown);
    }
  }
  EXPECT_EQ(result.outcome, CompileOutcome::Failed);
  EXPECT_EQ(result.error, failure);
  EXPECT_EQ(snapshot(folder_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NulPathTest,
    ::testing::Values(NulPath{{"inPlaylist"},
                              std::string("list.m3u\0.pls", 13),
                              "page.html",
                              "cannot open \"<list>\": a path cannot hold a NUL character"},
                      NulPath{{"inPage"},
                              "list.m3u",
                              std::string("page.html\0.old.html", 19),
                              "cannot create \"<page>\": a path cannot hold a NUL character"}),
    caseName);

TEST_F(PosixFilesTest, APathWithANulCharacterIsNoFileAndNoFolder) {
  writeFile(folder_ / "page.html", "old");
  const std::string path = folder_.path().string() + std::string("/page.html\0", 11);
  EXPECT_FALSE(posixPathExists(path));
  EXPECT_EQ(failureOf([&] { createPosixFolders(path + "/more"); }),
            "cannot create folder \"" + (folder_ / "page.html") +
                "\\0/more\": a path cannot hold a NUL character");
  EXPECT_EQ(snapshot(folder_.path()),
            (std::map<std::string, std::string>{{"page.html", "file: old"}}));
}

TEST_F(PosixFilesTest, APlaylistThatIsAFolderFailsLikeAMissingFile) {
  std::filesystem::create_directory(folder_ / "list.m3u");
  EXPECT_EQ(failureOf([&] { openPosixSource(folder_ / "list.m3u"); }),
            "cannot open \"" + (folder_ / "list.m3u") + "\": Is a directory");
  EXPECT_EQ(failureOf([&] { openPosixSource(folder_ / "none.m3u"); }),
            "cannot open \"" + (folder_ / "none.m3u") + "\": No such file or directory");
  EXPECT_EQ(failureOf([&] { openPosixSource(""); }), "cannot open \"\": No such file or directory");
}

}  // namespace
}  // namespace quillora

namespace quillora {
namespace {

// --- Regressions: files that are no regular files, and long names -----------

// A FIFO as the playlist blocked the run forever in open(), waiting for a
// writer; a character device such as /dev/zero gave an endless line that ate
// memory, /dev/urandom an endless page. Such a path now fails at once.
TEST_F(PosixFilesTest, APlaylistThatIsAFifoFailsAtOnceInsteadOfHanging) {
  const std::string path = folder_ / "list.m3u";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(failureOf([&] { openPosixSource(path); }),
            "cannot open \"" + path + "\": not a regular file");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A page path naming a FIFO (or, through a link, a device) was silently
// replaced by a regular file; as root that could even swap out /dev/null.
TEST_F(PosixFilesTest, APagePathThatIsNoRegularFileIsNotReplaced) {
  const std::string path = folder_ / "page.html";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(failureOf([&] { replaceWith(path, "x"); }),
            "cannot write \"" + path + "\": not a regular file");
  EXPECT_EQ(snapshot(folder_.path()), (std::map<std::string, std::string>{{"page.html", "other"}}));
}

// The temporary file's name is the page's name with 8 more bytes: a page
// name near the 255-byte limit could not be written at all.
TEST_F(PosixFilesTest, APageWithTheLongestNameCanBeReplaced) {
  for (std::size_t length : {240u, 250u, 255u}) {
    const std::string path = folder_ / (std::string(length - 5, 'p') + ".html");
    writeFile(path, "old");
    replaceWith(path, "new\r\n");
    EXPECT_EQ(readFile(path), "new\r\n");
    std::filesystem::remove(path);
    EXPECT_TRUE(snapshot(folder_.path()).empty()) << length;
  }
}

}  // namespace
}  // namespace quillora
