// Symbolic links at the path of a replaced file, as an attacker plants them
// (a page linked to /etc/shadow for root's cron job to overwrite) and as
// users keep them (a page linked into a web folder). A path the program names
// is never written through a link; a path the user names may be one where
// the kernel's protected_symlinks rule would follow it, to an existing file
// whose name is of the kind written. Each case checks every file of the
// folder afterwards, and a link swapped in after the decision is never
// followed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compiler/CompilePage.h"
#include "platform/PosixReplacement.h"
#include "settings/SettingsFile.h"
#include "support/FakePlatform.h"
#include "support/NamedCase.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;
namespace fs = std::filesystem;

const std::string kNewPage = "new page\r\n";
const std::string kSecret = "SECRET\n";

LinkRule linksFor(NamedBy namedBy) { return {namedBy, kPageFiles}; }

// `text` with "<dir>" standing for `folder`.
std::string placed(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find("<dir>")) != std::string::npos;) {
    text.replace(at, 5, folder);
  }
  return text;
}

// Every entry of `folder` and of its sub-folder "sub" (see snapshot()).
std::map<std::string, std::string> tree(const TempFolder& folder) {
  auto entries = snapshot(folder.path());
  for (const auto& [name, what] : snapshot(folder / "sub")) entries["sub/" + name] = what;
  return entries;
}

// Replaces `path` with kNewPage; the failure's message, or "" when it worked.
std::string replaceWithNewPage(const std::string& path, const ReplacementOptions& options) {
  try {
    auto sink = openPosixReplacement(path, options);
    sink->write(kNewPage);
    sink->commit();
  } catch (const FileError& error) {
    return error.what();
  }
  return "";
}

struct LinkCase : NamedCase {
  NamedBy namedBy;
  // Links made in the folder: name and text ("<dir>" is the folder).
  std::vector<std::pair<std::string, std::string>> links;
  // Why "<dir>/page.html" cannot be written; empty when it is.
  std::string failure;
  // When it is: the file that holds the new page.
  std::string written;
};

constexpr const char* kProgramNamed =
    "it is a symbolic link, and a file that the program names is never written through one";

// Every case starts from a page, a secret of another kind, a FIFO named like
// a page and a sub-folder with a page of its own.
class SymbolicLinkTest : public ::testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    writeFile(folder_ / "real.html", "old page\r\n");
    writeFile(folder_ / "t.conf", kSecret);
    ASSERT_EQ(::mkfifo((folder_ / "fifo.html").c_str(), 0600), 0);
    fs::create_directory(folder_ / "sub");
    writeFile(folder_ / "sub/inner.html", "old inner page\r\n");
    for (const auto& [name, text] : GetParam().links) {
      fs::create_symlink(placed(text, folder_.path()), folder_ / name);
    }
    descriptors_ = openDescriptors();
  }
  void TearDown() override { EXPECT_EQ(openDescriptors(), descriptors_) << "a descriptor leaked"; }

  TempFolder folder_;
  int descriptors_ = 0;
};

TEST_P(SymbolicLinkTest, ALinkIsFollowedOnlyAsItsRuleAllows) {
  const LinkCase& c = GetParam();
  const auto before = tree(folder_);
  const std::string page = folder_ / "page.html";

  const std::string failure = replaceWithNewPage(page, {.links = linksFor(c.namedBy)});

  if (c.failure.empty()) {
    EXPECT_EQ(failure, "");
    auto expected = before;
    expected[c.written] = "file: " + kNewPage;
    EXPECT_EQ(tree(folder_), expected);
  } else {
    EXPECT_EQ(failure, "cannot write \"" + page + "\": " + placed(c.failure, folder_.path()));
    EXPECT_EQ(tree(folder_), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, SymbolicLinkTest,
    ::testing::Values(
        // brisko's own pages: no link whatever it leads to, not even a dangling one.
        LinkCase{"programNamedLinkToAPage",
                 NamedBy::Program,
                 {{"page.html", "real.html"}},
                 kProgramNamed,
                 ""},
        LinkCase{"programNamedDanglingLink",
                 NamedBy::Program,
                 {{"page.html", "new.html"}},
                 kProgramNamed,
                 ""},
        LinkCase{"programNamedLinkToASecret",
                 NamedBy::Program,
                 {{"page.html", "t.conf"}},
                 kProgramNamed,
                 ""},
        // A page the user named: a link to a page, however it gets there.
        LinkCase{
            "userNamedLinkToAPage", NamedBy::User, {{"page.html", "real.html"}}, "", "real.html"},
        LinkCase{"userNamedAbsoluteLink",
                 NamedBy::User,
                 {{"page.html", "<dir>/sub/inner.html"}},
                 "",
                 "sub/inner.html"},
        LinkCase{"userNamedLinkUpAndDown",
                 NamedBy::User,
                 {{"page.html", "sub/../real.html"}},
                 "",
                 "real.html"},
        LinkCase{"userNamedChainThroughAFolderLink",
                 NamedBy::User,
                 {{"page.html", "hop.html"}, {"hop.html", "folder/inner.html"}, {"folder", "sub"}},
                 "",
                 "sub/inner.html"},
        // ... but never to a file of another kind, nor to nothing.
        LinkCase{"userNamedLinkToASecret",
                 NamedBy::User,
                 {{"page.html", "t.conf"}},
                 "it is a symbolic link to \"t.conf\", which does not end in html or .htm",
                 ""},
        LinkCase{"userNamedChainToASecret",
                 NamedBy::User,
                 {{"page.html", "hop.html"}, {"hop.html", "t.conf"}},
                 "it is a symbolic link to \"t.conf\", which does not end in html or .htm",
                 ""},
        LinkCase{"userNamedDanglingLink",
                 NamedBy::User,
                 {{"page.html", "new.html"}},
                 "it is a symbolic link to \"new.html\", which does not exist",
                 ""},
        LinkCase{"userNamedLinkIntoAMissingFolder",
                 NamedBy::User,
                 {{"page.html", "nowhere/new.html"}},
                 "it is a symbolic link to \"nowhere/new.html\", which does not exist",
                 ""},
        LinkCase{"userNamedLinkWithALineBreak",
                 NamedBy::User,
                 {{"page.html", "new\nline.html"}},
                 "it is a symbolic link to \"new\\nline.html\", which does not exist",
                 ""},
        LinkCase{
            "userNamedLinkToAFolder", NamedBy::User, {{"page.html", "sub"}}, "Is a directory", ""},
        LinkCase{"userNamedLinkToAFifo",
                 NamedBy::User,
                 {{"page.html", "fifo.html"}},
                 "not a regular file",
                 ""},
        LinkCase{"userNamedLinkLoop",
                 NamedBy::User,
                 {{"page.html", "loop.html"}, {"loop.html", "page.html"}},
                 "Too many levels of symbolic links",
                 ""}),
    caseName);

// quillora's settings file is a path the program names: a link there, even
// to a settings file, is not written through.
TEST(SymbolicLinkSettings, TheSettingsFileIsNeverWrittenThroughALink) {
  TempFolder folder;
  writeFile(folder / "t.conf", kSecret);
  writeFile(folder / "other.cfg", kSecret);
  FakePlatform platform;
  for (const char* target : {"t.conf", "other.cfg"}) {
    fs::create_symlink(target, folder / "Quillora.cfg");
    try {
      writeSettings(platform, folder / "Quillora.cfg", SettingsValues{});
      ADD_FAILURE() << "written through a link to " << target;
    } catch (const FileError& error) {
      EXPECT_EQ(error.what(),
                "cannot write \"" + (folder / "Quillora.cfg") + "\": " + kProgramNamed);
    }
    EXPECT_EQ(readFile(folder / target), kSecret);
    EXPECT_TRUE(fs::is_symlink(folder / "Quillora.cfg"));
    fs::remove(folder / "Quillora.cfg");
  }
}

// --- Whose link ----------------------------------------------------------------

constexpr const char* kOtherUsersLink =
    "it is a symbolic link that belongs to neither the user running the program nor the owner "
    "of its folder";

// Root (a cron job over users' folders) follows a link only when it is
// root's own or the folder owner's: not one that another user planted in a
// folder they may write. Root makes real links of other users here.
TEST(SymbolicLinkOwners, RootFollowsOnlyItsOwnLinksAndThoseOfTheFoldersOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give links to other users";
  TempFolder folder;
  writeFile(folder / "real.html", "old page\r\n");
  fs::create_directory(folder / "shared");
  ASSERT_EQ(::chown((folder / "shared").c_str(), 4343, 4343), 0);
  ASSERT_EQ(::chmod((folder / "shared").c_str(), 0777), 0);
  const std::map<std::string, uid_t> owners{
      {"own.html", 0}, {"owners.html", 4343}, {"planted.html", 4242}};
  for (const auto& [name, owner] : owners) {
    fs::create_symlink("../real.html", folder / ("shared/" + name));
    ASSERT_EQ(::lchown((folder / ("shared/" + name)).c_str(), owner, owner), 0);
  }
  const ReplacementOptions asUser{.links = linksFor(NamedBy::User)};

  EXPECT_EQ(replaceWithNewPage(folder / "shared/own.html", asUser), "");
  EXPECT_EQ(readFile(folder / "real.html"), kNewPage);
  writeFile(folder / "real.html", "old page\r\n");
  EXPECT_EQ(replaceWithNewPage(folder / "shared/owners.html", asUser), "");
  EXPECT_EQ(readFile(folder / "real.html"), kNewPage);
  writeFile(folder / "real.html", "old page\r\n");
  EXPECT_EQ(replaceWithNewPage(folder / "shared/planted.html", asUser),
            "cannot write \"" + (folder / "shared/planted.html") + "\": " + kOtherUsersLink);
  EXPECT_EQ(readFile(folder / "real.html"), "old page\r\n");
  EXPECT_TRUE(fs::is_symlink(folder / "shared/planted.html"));
}

// The same rule without root: the test's own link in a folder of another
// owner (the system's temporary folder, root's) is followed by the test's
// user, and refused to a run that takes itself for another user, as root's
// would be.
TEST(SymbolicLinkOwners, AnotherUserDoesNotFollowALinkPlantedInAFolderNotTheLinksOwners) {
  const uid_t me = ::geteuid();
  struct stat shared;
  const std::string temporary = fs::temp_directory_path().string();
  if (::stat(temporary.c_str(), &shared) != 0 || shared.st_uid == me) {
    GTEST_SKIP() << "needs a temporary folder of another owner";
  }
  TempFolder folder;
  writeFile(folder / "real.html", "old page\r\n");
  std::string link = temporary + "/quillora-link-XXXXXX";
  const int made = ::mkstemp(link.data());
  ASSERT_GE(made, 0);
  ::close(made);
  fs::remove(link);
  link += ".html";
  fs::create_symlink(folder / "real.html", link);

  const std::string refused =
      replaceWithNewPage(link, {.links = linksFor(NamedBy::User), .runningUser = me + 1});
  const std::string followed = replaceWithNewPage(link, {.links = linksFor(NamedBy::User)});
  const bool stillALink = fs::is_symlink(link);
  fs::remove(link);

  EXPECT_EQ(refused, "cannot write \"" + link + "\": " + kOtherUsersLink);
  EXPECT_EQ(followed, "");
  EXPECT_EQ(readFile(folder / "real.html"), kNewPage);
  EXPECT_TRUE(stillALink);
}

// In a folder of the link's owner the link is followed by anyone.
TEST(SymbolicLinkOwners, ALinkOfTheFoldersOwnerIsFollowedByAnotherUser) {
  TempFolder folder;
  writeFile(folder / "real.html", "old page\r\n");
  fs::create_symlink("real.html", folder / "page.html");
  EXPECT_EQ(replaceWithNewPage(folder / "page.html",
                               {.links = linksFor(NamedBy::User), .runningUser = ::geteuid() + 1}),
            "");
  EXPECT_EQ(readFile(folder / "real.html"), kNewPage);
}

// --- Swapped in after the check ---------------------------------------------------

// A link (or a folder) swapped in after the replacement decided where it
// writes, the race an attacker runs against a check on a path: the rename
// replaces the name it decided on, in the folder it holds open, so the
// secret stays as it was.
struct SwapCase : NamedCase {
  NamedBy namedBy;
  std::string page;  // in the folder
  std::vector<std::pair<std::string, std::string>> links;
  // Swapped for a link to the secret: a file or a folder of the folder.
  std::string swapped;
  bool beforeCommit;  // else as soon as the file to replace is decided
  // Whether the old page is there to compare with: the file decided on is,
  // wherever its folder went; a link in its place is not read through.
  bool oldPageRead;
  // Afterwards, each with what it holds (see snapshot()).
  std::map<std::string, std::string> expected;
};

class SymbolicLinkSwapTest : public ::testing::TestWithParam<SwapCase> {
 protected:
  void SetUp() override {
    writeFile(secrets_ / "t.conf", kSecret);
    fs::create_directory(folder_ / "pages");
    writeFile(folder_ / "pages/page.html", "old page\r\n");
    for (const auto& [name, text] : GetParam().links) fs::create_symlink(text, folder_ / name);
  }

  // Swaps the file or folder for a link to the secret, or to its folder.
  void swap() const {
    const std::string swapped = folder_ / GetParam().swapped;
    const bool isFolder = fs::is_directory(fs::symlink_status(swapped));
    fs::rename(swapped, swapped + ".old");
    fs::create_symlink(isFolder ? secrets_.path().string() : secrets_ / "t.conf", swapped);
  }

  TempFolder folder_;
  TempFolder secrets_;
};

TEST_P(SymbolicLinkSwapTest, ALinkSwappedInIsNeverFollowed) {
  const SwapCase& c = GetParam();
  ReplacementOptions options{.links = linksFor(c.namedBy)};
  if (!c.beforeCommit) options.afterDecision = [this] { swap(); };
  std::string failure;
  try {
    auto sink = openPosixReplacement(folder_ / c.page, options);
    const std::unique_ptr<ByteSource> old = sink->openReplaced();
    if (c.oldPageRead) {
      ASSERT_NE(old, nullptr);
      char bytes[64];
      EXPECT_EQ(std::string(bytes, old->read(bytes, sizeof bytes)), "old page\r\n");
    } else {
      EXPECT_EQ(old, nullptr);
    }
    sink->write(kNewPage);
    if (c.beforeCommit) swap();
    sink->commit();
  } catch (const FileError& error) {
    failure = error.what();
  }

  EXPECT_EQ(failure, "");
  EXPECT_EQ(snapshot(secrets_.path()),
            (std::map<std::string, std::string>{{"t.conf", "file: " + kSecret}}));
  std::map<std::string, std::string> after;
  for (const std::string& folder :
       {std::string("."), std::string("pages"), std::string("pages.old")}) {
    if (!fs::is_directory(fs::symlink_status(folder_ / folder))) continue;
    for (auto [name, what] : snapshot(folder_ / folder)) {
      if (what == "link -> " + secrets_.path().string()) what = "link -> <secrets>";
      after[folder + "/" + name] = what;
    }
  }
  EXPECT_EQ(after, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, SymbolicLinkSwapTest,
    ::testing::Values(SwapCase{"programNamedPageSwappedAtOnce",
                               NamedBy::Program,
                               "pages/page.html",
                               {},
                               "pages/page.html",
                               false,
                               false,
                               {{"./pages", "folder"},
                                {"pages/page.html", "file: " + kNewPage},
                                {"pages/page.html.old", "file: old page\r\n"}}},
                      SwapCase{"userNamedTargetSwappedBeforeTheCommit",
                               NamedBy::User,
                               "link.html",
                               {{"link.html", "pages/page.html"}},
                               "pages/page.html",
                               true,
                               true,
                               {{"./link.html", "link -> pages/page.html"},
                                {"./pages", "folder"},
                                {"pages/page.html", "file: " + kNewPage},
                                {"pages/page.html.old", "file: old page\r\n"}}},
                      SwapCase{"folderSwappedForALinkAtOnce",
                               NamedBy::Program,
                               "pages/page.html",
                               {},
                               "pages",
                               false,
                               true,
                               {{"./pages", "link -> <secrets>"},
                                {"./pages.old", "folder"},
                                {"pages.old/page.html", "file: " + kNewPage}}}),
    caseName);

}  // namespace
}  // namespace quillora
