// Paths as text, and the real folder layer that brisko's runs over folders
// ask: what a path names, what a folder holds with links followed, the mode
// of the folders it makes, and paths from the root.
#include "platform/PosixFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PathText.h"
#include "platform/PosixFiles.h"
#include "support/NamedCase.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;
namespace fs = std::filesystem;

// Each case gives a path and what folderOf, nameOf and beside(path, "x.html") must return for it;
// the first braces fill the NamedCase base, whose name caseName turns into the test's name.
struct PathCase : NamedCase {
  std::string path;
  std::string folder;    // folderOf
  std::string fileName;  // nameOf
  std::string besideIt;  // beside(path, "x.html")
};

class PathTextTest : public ::testing::TestWithParam<PathCase> {};

// One path is checked against all three functions, so folderOf, nameOf and beside must agree on
// where the folder ends.
TEST_P(PathTextTest, GivesTheFolderTheNameAndAPathBeside) {
  const PathCase& c = GetParam();
  EXPECT_EQ(folderOf(c.path), c.folder);
  EXPECT_EQ(nameOf(c.path), c.fileName);
  EXPECT_EQ(beside(c.path, "x.html"), c.besideIt);
}

// A trailing slash counts as a folder with an empty name ("music/" gives "music" and ""). An empty
// path acts like a bare name, with folder ".". beside keeps the folder as written, so "./mix.m3u"
// gives "./x.html", and the root gives "/x.html" with no doubled slash.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathTextTest,
    ::testing::Values(PathCase{{"bareName"}, "mix.m3u", ".", "mix.m3u", "x.html"},
                      PathCase{{"inAFolder"}, "music/mix.m3u", "music", "mix.m3u", "music/x.html"},
                      PathCase{{"fromTheRoot"}, "/a/b/mix.m3u", "/a/b", "mix.m3u", "/a/b/x.html"},
                      PathCase{{"inTheRoot"}, "/mix.m3u", "/", "mix.m3u", "/x.html"},
                      PathCase{{"dotFolder"}, "./mix.m3u", ".", "mix.m3u", "./x.html"},
                      PathCase{{"trailingSlash"}, "music/", "music", "", "music/x.html"},
                      PathCase{{"empty"}, "", ".", "", "x.html"}),
    caseName);

// Back to the working folder the test started in, whatever happened in between.
class WorkingFolder {
 public:
  // The working folder is taken at construction and restored by the destructor, which also runs
  // when an ASSERT leaves the test early; copying is deleted so it is restored only once.
  WorkingFolder() : start_(fs::current_path()) {}
  ~WorkingFolder() { fs::current_path(start_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path start_;
};

class PosixFoldersTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each test has its own folders_ and folder_.
  PosixFolders folders_;
  TempFolder folder_;
};

// Link targets are relative and resolve against the link's own folder, so "toFolder" leads to
// "sub" and "dangling" leads nowhere.
TEST_F(PosixFoldersTest, StatusFollowsLinksAndGivesTheReasonOfAMissingPath) {
  writeFile(folder_ / "file", "12345");
  fs::create_directory(folder_ / "sub");
  fs::create_symlink("sub", folder_ / "toFolder");
  fs::create_symlink("nowhere", folder_ / "dangling");
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  struct Expected {
    std::string path;
    PathKind kind;
    std::uint64_t size;
    std::string reason;
  };
  // toFolder reports Folder, so status follows links. "file/inside" fails with ENOTDIR's text
  // because a file stands where a folder must be. The 5-byte name with an embedded NUL cannot
  // reach a C call and gives kNulInPath. Size is 5 only for the file and 0 for every other kind.
  const std::vector<Expected> cases = {
      {folder_ / "file", PathKind::File, 5, ""},
      {folder_ / "sub", PathKind::Folder, 0, ""},
      {folder_ / "toFolder", PathKind::Folder, 0, ""},
      {folder_ / "fifo", PathKind::Other, 0, ""},
      {folder_ / "dangling", PathKind::Missing, 0, "No such file or directory"},
      {folder_ / "file/inside", PathKind::Missing, 0, "Not a directory"},
      {folder_ / std::string("sub\0x", 5), PathKind::Missing, 0, kNulInPath},
      {"", PathKind::Missing, 0, "No such file or directory"},
  };
  // Each expectation streams the path, so a failure names its case.
  for (const Expected& expected : cases) {
    const PathStatus status = folders_.status(expected.path);
    EXPECT_EQ(status.kind, expected.kind) << expected.path;
    EXPECT_EQ(status.size, expected.size) << expected.path;
    EXPECT_EQ(status.reason, expected.reason) << expected.path;
  }
}

TEST_F(PosixFoldersTest, ListingNamesEveryEntryWithLinksCountedAsWhatTheyLeadTo) {
  writeFile(folder_ / "file.m3u", "");
  fs::create_directory(folder_ / "sub");
  fs::create_symlink("sub", folder_ / "toFolder");
  fs::create_symlink("file.m3u", folder_ / "toFile.m3u");
  fs::create_symlink("nowhere", folder_ / "dangling");
  FolderListing listing = folders_.list(folder_.path().string());
  EXPECT_EQ(listing.problem, "");
  std::vector<std::string> entries;
  // A "/" is added to folder entries so one comparison checks the names and isFolder together.
  for (const FolderEntry& entry : listing.entries) {
    entries.push_back(entry.name + (entry.isFolder ? "/" : ""));
  }
  // Sorted first, since readdir gives no fixed order.
  std::sort(entries.begin(), entries.end());
  // The dangling link is listed as a non-folder, and "." and ".." never appear.
  EXPECT_EQ(entries,
            (std::vector<std::string>{"dangling", "file.m3u", "sub/", "toFile.m3u", "toFolder/"}));
}

TEST_F(PosixFoldersTest, AFolderThatCannotBeListedGivesTheReason) {
  writeFile(folder_ / "file", "");
  EXPECT_EQ(folders_.list(folder_ / "missing").problem, "No such file or directory");
  EXPECT_EQ(folders_.list(folder_ / "file").problem, "Not a directory");
  // A folder that fails to list has an empty entry list, not a partial one.
  EXPECT_TRUE(folders_.list(folder_ / "file").entries.empty());
}

// Pages under -o go into folders that others (a web server) may read; the
// settings' folder is the user's alone.
TEST_F(PosixFoldersTest, FoldersForPagesTakeTheUmaskAndTheSettingsFolderIsPrivate) {
  // With umask 022 the expected modes are known: 0777 & ~022 = 0755 for page folders. The settings
  // folder must be 0700 whatever the umask is.
  const mode_t previous = ::umask(022);
  folders_.createFolders(folder_ / "site/sub");
  createPosixFolders(folder_ / "config/quillora");
  ::umask(previous);
  // modeOf returns 0 when stat fails, so a folder that was never made fails the comparison. The
  // mask 07777 drops the file type bits.
  const auto modeOf = [](const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  };
  // "site" did not exist before, so createFolders also makes missing parents with the same mode.
  EXPECT_EQ(modeOf(folder_ / "site"), 0755u);
  EXPECT_EQ(modeOf(folder_ / "site/sub"), 0755u);
  EXPECT_EQ(modeOf(folder_ / "config/quillora"), 0700u);
  writeFile(folder_ / "file", "");
  EXPECT_THROW(folders_.createFolders(folder_ / "file/sub"), FileError);
}

// restore is declared before the first chdir, so the test returns to its start even after its
// working folder is deleted.
TEST_F(PosixFoldersTest, AbsolutePathsStartFromTheWorkingFolderWhileItHasOne) {
  WorkingFolder restore;
  fs::create_directory(folder_ / "gone");
  fs::current_path(folder_.path());
  const std::string working = fs::current_path().string();
  // absolute only prefixes the working folder and leaves ".." in place. A path from the root and
  // an empty path come back unchanged.
  EXPECT_EQ(folders_.absolute("music/../mix.m3u"), working + "/music/../mix.m3u");
  EXPECT_EQ(folders_.absolute("/srv/mix.m3u"), "/srv/mix.m3u");
  EXPECT_EQ(folders_.absolute(""), "");
  // normalPath also resolves "..", so working/music/../mix.m3u becomes working/mix.m3u.
  EXPECT_EQ(normalPath(folders_, "music/../mix.m3u"), working + "/mix.m3u");

  // A deleted working folder has no path: a path stays as it is written.
  fs::current_path(folder_ / "gone");
  // After this removal the process stands in a deleted folder that has no path. absolute then
  // returns its input, and normalPath still drops "./" and "music/..", giving "mix.m3u".
  fs::remove(folder_ / "gone");
  EXPECT_EQ(folders_.absolute("mix.m3u"), "mix.m3u");
  EXPECT_EQ(normalPath(folders_, "./music/../mix.m3u"), "mix.m3u");
}

}  // namespace
}  // namespace quillora
