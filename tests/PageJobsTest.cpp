// Which pages a run over folders plans, with the folders in memory: folders
// that cannot be read or break off, paths that cannot be looked at, and one
// page written two ways, which a real disk does not give on demand.
#include "fastcompile/PageJobs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <optional>
#include <string>
#include <vector>

#include "platform/PosixFolders.h"
#include "support/MemoryFolders.h"
#include "support/NamedCase.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// One planPages call and the plan it must return, or the usage error it must throw instead.
struct PlanCase : NamedCase {
  // The working folder that relative inputs are resolved against.
  std::string workingFolder;
  std::vector<std::string> inputs;
  // The -o value, or nullopt when none is given.
  std::optional<std::string> output;
  // Whether folder inputs are walked into their subfolders.
  bool recursive;
  // What the plan holds, each written as below; or the usage error alone.
  std::vector<std::string> jobs;     // "playlist -> page (link)"
  std::vector<std::string> indexes;  // "page: title"
  std::vector<std::string> folders;
  std::vector<std::string> problems;
  std::string usageError;
  // Pages by default. Reading plans a run that writes no page, where two playlists of one page are
  // not a clash.
  PlanFor planFor = PlanFor::Pages;
};

class PlanPagesTest : public ::testing::TestWithParam<PlanCase> {
 protected:
  // Playlists of two types, a text file, a hidden folder, a folder that
  // cannot be read at all and one whose reading breaks off after an entry.
  void SetUp() override {
    // Every path lies under /work. The expected folders show that their parent folders, such as
    // music/sub, exist with them.
    for (const char* file :
         {"music/a.m3u", "music/b.pls", "music/notes.txt", "music/.hidden/h.m3u", "music/sub/c.m3u",
          "music/locked/l.m3u", "music/worn/d.m3u", "music/worn/e.m3u", "top.m3u", "top.pls",
          "jazz/j.m3u", "deep/music/x.m3u"}) {
      folders_.addFile(std::string("/work/") + file);
    }
    // An empty folder, so "-o site" names a folder that is there.
    folders_.addFolder("/work/site");
    // The first number is how many entries a listing yields before it fails: 0 for music/locked.
    folders_.brokenListings["music/locked"] = {0, "Permission denied"};
    // music/worn yields one entry and then fails; only what it yielded is planned.
    folders_.brokenListings["music/worn"] = {1, "Input/output error"};
    // The reason given here reappears in the problem reported for that playlist.
    folders_.unreachable["private/x.m3u"] = "Permission denied";
  }

  // The in-memory folders, built afresh by SetUp for each case.
  MemoryFolders folders_;
};

TEST_P(PlanPagesTest, PlansThePagesAndReportsWhatItCannotRead) {
  const PlanCase& c = GetParam();
  folders_.workingFolder = c.workingFolder;
  PagePlan plan;
  try {
    // planPages either returns a plan or throws UsageError. A usage error ends the case once its
    // text is compared.
    plan = planPages(folders_, c.inputs, c.output, c.recursive, c.planFor);
  } catch (const UsageError& error) {
    EXPECT_EQ(error.what(), c.usageError);
    return;
  }
  // A returned plan means the case must expect no usage error.
  EXPECT_EQ(c.usageError, "");
  std::vector<std::string> jobs, indexes;
  for (const PageJob& job : plan.jobs) {
    // The link is the page's path relative to the folder index, for example "sub/c.html" for
    // music/sub/c.m3u under music.
    jobs.push_back(job.listPath + " -> " + job.savePath + " (" + job.link + ")");
  }
  for (const FolderIndex& index : plan.indexes)
    indexes.push_back(index.savePath + ": " + index.title);
  EXPECT_EQ(jobs, c.jobs);
  EXPECT_EQ(indexes, c.indexes);
  // Folders are compared as a list, in order and with repeats, such as "music" twice.
  EXPECT_EQ(plan.folders, c.folders);
  // Folders and playlists that cannot be read become problems in the plan; they do not stop the
  // run.
  EXPECT_EQ(plan.problems, c.problems);
}

// A recursive walk skips the hidden folder and the text file. "." and ".." are titled by their
// real names, and a playlist named twice is planned once. Two playlists of one page, or a page
// name for several inputs, are usage errors unless the plan is for Reading. music and deep/music
// with -o out would both write out/music/index.html.
INSTANTIATE_TEST_SUITE_P(
    Folders, PlanPagesTest,
    ::testing::Values(
        // The entries that were read are planned, in the order of their names.
        PlanCase{{"UnreadableFoldersAreReportedAndTheRestIsPlanned"},
                 "/work",
                 {"music"},
                 std::nullopt,
                 true,
                 {"music/a.m3u -> music/a.html (a.html)", "music/b.pls -> music/b.html (b.html)",
                  "music/sub/c.m3u -> music/sub/c.html (sub/c.html)",
                  "music/worn/e.m3u -> music/worn/e.html (worn/e.html)"},
                 {"music/index.html: Playlists in music"},
                 {"music", "music/locked", "music/sub", "music/worn"},
                 {"cannot read the folder \"music/locked\": Permission denied",
                  "cannot read the folder \"music/worn\": Input/output error"},
                 ""},
        PlanCase{{"APlaylistThatCannotBeLookedAtFailsWithTheReason"},
                 "/work",
                 {"private/x.m3u", "top.m3u"},
                 std::nullopt,
                 false,
                 {"top.m3u -> top.html (top.html)"},
                 {},
                 {"."},
                 {"private/x.m3u: cannot open \"private/x.m3u\": Permission denied"},
                 ""},
        PlanCase{{"TheIndexIsTitledByTheFoldersOwnName"},
                 "/work/site",
                 {"../music"},
                 std::nullopt,
                 false,
                 {"../music/a.m3u -> ../music/a.html (a.html)",
                  "../music/b.pls -> ../music/b.html (b.html)"},
                 {"../music/index.html: Playlists in music"},
                 {"../music"},
                 {},
                 ""},
        // "." and ".." are named by the folders they stand for.
        PlanCase{{"TheIndexOfDotIsTitledByTheFoldersOwnName"},
                 "/work/music/sub",
                 {"."},
                 std::nullopt,
                 false,
                 {"./c.m3u -> ./c.html (c.html)"},
                 {"./index.html: Playlists in sub"},
                 {"."},
                 {},
                 ""},
        PlanCase{{"TheIndexOfDotDotIsTitledByTheFoldersOwnName"},
                 "/work/music/sub",
                 {"../"},
                 std::nullopt,
                 false,
                 {"../a.m3u -> ../a.html (a.html)", "../b.pls -> ../b.html (b.html)"},
                 {"../index.html: Playlists in music"},
                 {".."},
                 {},
                 ""},
        PlanCase{{"AnOutputFolderThatIsThereTakesTheOnePage"},
                 "/work",
                 {"top.m3u"},
                 "site",
                 false,
                 {"top.m3u -> site/top.html (top.html)"},
                 {},
                 {"."},
                 {},
                 ""},
        PlanCase{{"APlaylistNamedTwiceIsPlannedOnce"},
                 "/work",
                 {"music/a.m3u", "./music/a.m3u"},
                 std::nullopt,
                 false,
                 {"music/a.m3u -> music/a.html (a.html)"},
                 {},
                 {"music"},
                 {},
                 ""},
        PlanCase{{"APlaylistNamedAndInAFolderNamedGetsTheFoldersPage"},
                 "/work",
                 {"music/a.m3u", "music"},
                 "site",
                 false,
                 {"music/a.m3u -> site/a.html (a.html)", "music/b.pls -> site/b.html (b.html)"},
                 {"site/index.html: Playlists in music"},
                 {"music", "music"},
                 {},
                 ""},
        PlanCase{{"TwoPlaylistsOfOnePageAreAUsageError"},
                 "/work",
                 {"top.m3u", "top.pls"},
                 std::nullopt,
                 false,
                 {},
                 {},
                 {},
                 {},
                 "two playlists would make the same page \"top.html\""},
        PlanCase{{"ARunThatWritesNoPageHasNoClash"},
                 "/work",
                 {"top.m3u", "top.pls"},
                 std::nullopt,
                 false,
                 {"top.m3u -> top.html (top.html)", "top.pls -> top.html (top.html)"},
                 {},
                 {".", "."},
                 {},
                 "",
                 PlanFor::Reading},
        PlanCase{{"APageNameForSeveralPlaylistsIsAUsageError"},
                 "/work",
                 {"top.m3u", "music/a.m3u"},
                 "page.html",
                 false,
                 {},
                 {},
                 {},
                 {},
                 "-o \"page.html\" names one page, but several playlists or a folder are named: "
                 "give -o a folder"},
        PlanCase{{"APageNameForAFolderIsAUsageError"},
                 "/work",
                 {"music"},
                 "page.htm",
                 false,
                 {},
                 {},
                 {},
                 {},
                 "-o \"page.htm\" names one page, but several playlists or a folder are named: "
                 "give -o a folder"},
        PlanCase{{"SeveralFoldersGoIntoSubFoldersOfTheOutput"},
                 "/work",
                 {"music", "jazz"},
                 "site",
                 false,
                 {"music/a.m3u -> site/music/a.html (a.html)",
                  "music/b.pls -> site/music/b.html (b.html)",
                  "jazz/j.m3u -> site/jazz/j.html (j.html)"},
                 {"site/music/index.html: Playlists in music",
                  "site/jazz/index.html: Playlists in jazz"},
                 {"music", "jazz"},
                 {},
                 ""},
        PlanCase{{"TwoFoldersOfOneNameAreAUsageError"},
                 "/work",
                 {"music", "deep/music"},
                 "out",
                 false,
                 {},
                 {},
                 {},
                 {},
                 "two folders would write the same index \"out/music/index.html\": name folders "
                 "of different names, or no -o"}),
    caseName);

// A folder is entered once whatever path leads to it, as long as the path it
// was entered through still does: a folder that went away may leave its
// inode to a new one, which is entered.
TEST(VisitedFolders, AFolderIsEnteredOnceWhileItsFirstPathLeadsToIt) {
  // A real folder on disk, since the test needs a symbolic link and a rename.
  TempFolder folder;
  PosixFolders folders;
  std::filesystem::create_directory(folder / "a");
  // The link points at a, so both paths must give the same FileId.
  std::filesystem::create_directory_symlink("a", folder / "link");
  const std::optional<FileId> id = folders.status(folder / "a").id;
  ASSERT_TRUE(id);
  EXPECT_EQ(folders.status(folder / "link").id, id);

  VisitedFolders visited;
  // Nothing has been entered yet.
  EXPECT_FALSE(visited.entered(folders, *id));
  // enter succeeds the first time and ties the id to this path.
  EXPECT_TRUE(visited.enter(folders, *id, folder / "a"));
  EXPECT_TRUE(visited.entered(folders, *id));
  // The same id reached through the link is refused, because the first path still leads to the
  // folder.
  EXPECT_FALSE(visited.enter(folders, *id, folder / "link"));
  // After the rename, a no longer leads to the folder, so the id stops counting as entered and may
  // be entered again through b.
  std::filesystem::rename(folder / "a", folder / "b");
  EXPECT_FALSE(visited.entered(folders, *id));
  EXPECT_TRUE(visited.enter(folders, *id, folder / "b"));
  // b is now the path on record, so a second entry through it is refused.
  EXPECT_FALSE(visited.enter(folders, *id, folder / "b"));
}

}  // namespace
}  // namespace quillora
