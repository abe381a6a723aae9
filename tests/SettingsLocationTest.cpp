// Where both programs find the settings file: beside the program for a
// portable copy or a build tree, in the user's folder for an installed copy.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compiler/PageSettings.h"
#include "fastcompile/Brisko.h"
#include "platform/PosixFolders.h"
#include "platform/SystemPlatform.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"
#include "support/FakePlatform.h"
#include "support/NamedCase.h"
#include "support/RecordedBoxes.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// Replaces "<program>" in an expected path by the test's program folder.
std::string expand(std::string text, const std::string& program) {
  // Every mark is replaced, searching again from the start of the text after each replacement.
  const std::string mark = "<program>";
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
    text.replace(at, mark.size(), program);
  }
  return text;
}

struct LocationCase : NamedCase {
  // Only whether the file exists matters; its one line is never checked.
  bool folderHoldsFile;
  bool folderWritable;
  std::optional<std::string> xdgConfigHome;  // nullopt: unset
  std::string home;
  std::string expected;
};

class SettingsLocationTest : public ::testing::TestWithParam<LocationCase> {};

// The program folder is chosen when it holds the file or can be written to. Otherwise an absolute
// XDG_CONFIG_HOME is used, then HOME/.config, and the program folder again when there is no home.
// "quillora/Quillora.cfg" goes under the chosen user folder, and a trailing slash is not doubled.
TEST_P(SettingsLocationTest, ChoosesTheFolder) {
  const LocationCase& c = GetParam();
  TempFolder program;
  if (c.folderHoldsFile) writeFile(program.file("Quillora.cfg"), "listx.m3u\r\n");
  FakePlatform platform;
  platform.folder = program.path().string();
  platform.foldersWritable = c.folderWritable;
  if (c.xdgConfigHome) platform.environmentValues["XDG_CONFIG_HOME"] = *c.xdgConfigHome;
  platform.home = c.home;
  EXPECT_EQ(settingsFileFor(platform), expand(c.expected, program.path().string()));
}

INSTANTIATE_TEST_SUITE_P(
    Rule, SettingsLocationTest,
    ::testing::Values(
        LocationCase{"FolderHoldsFile", true, false, "/xdg", "/home/ann", "<program>/Quillora.cfg"},
        LocationCase{"FolderHoldsFileAndIsWritable", true, true, "/xdg", "/home/ann",
                     "<program>/Quillora.cfg"},
        LocationCase{"FolderWritable", false, true, "/xdg", "/home/ann", "<program>/Quillora.cfg"},
        LocationCase{"NeitherUsesXdgConfigHome", false, false, "/xdg/config", "/home/ann",
                     "/xdg/config/quillora/Quillora.cfg"},
        LocationCase{"XdgConfigHomeWithTrailingSlash", false, false, "/xdg/config/", "/home/ann",
                     "/xdg/config/quillora/Quillora.cfg"},
        LocationCase{"XdgConfigHomeUnset", false, false, std::nullopt, "/home/ann",
                     "/home/ann/.config/quillora/Quillora.cfg"},
        LocationCase{"XdgConfigHomeEmpty", false, false, "", "/home/ann",
                     "/home/ann/.config/quillora/Quillora.cfg"},
        LocationCase{"XdgConfigHomeRelativeIsIgnored", false, false, "relative/config",
                     "/home/ann/", "/home/ann/.config/quillora/Quillora.cfg"},
        LocationCase{"HomeIsRoot", false, false, std::nullopt, "/",
                     "/.config/quillora/Quillora.cfg"},
        LocationCase{"NoHomeKeepsProgramFolder", false, false, std::nullopt, "",
                     "<program>/Quillora.cfg"}),
    caseName);

// These are a few values that differ from the defaults, including one swatch and the alignment.
SettingsValues someValues() {
  SettingsValues values;
  values.page.listPath = "/music/list.m3u";
  values.page.savePath = "/music/list.html";
  values.page.bgColor = "#102030";
  values.swatches[0] = 3154064;
  values.page.tableAlign = "right";
  return values;
}

// The program folder is missing and cannot be written to, so the rule picks the user folder under
// XDG_CONFIG_HOME.
TEST(SettingsSaveTest, SavingCreatesTheUserFolder) {
  TempFolder root;
  FakePlatform platform;
  platform.folder = root.file("program");  // holds no file and may not be written
  platform.foldersWritable = false;
  platform.environmentValues["XDG_CONFIG_HOME"] = root.file("config");

  const std::string path = settingsFileFor(platform);
  ASSERT_EQ(path, root.file("config/quillora/Quillora.cfg"));
  // With umask 022 a plain mkdir would give 0755, so 0700 below shows the code asks for private
  // folders. The old mask is restored after the writes.
  const mode_t mask = ::umask(022);
  writeSettings(platform, path, someValues());
  writeSettings(platform, path, someValues());  // the folder exists the second time
  ::umask(mask);

  EXPECT_EQ(readFile(path), settingsText(someValues()));
  for (const auto& folder : {root.file("config"), root.file("config/quillora")}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  SettingsValues read;
  EXPECT_TRUE(
      readSettings(platform, settingsFileFor(platform), read, SwatchLines::Apply).complete());
  EXPECT_EQ(read, someValues());
}

// XDG_CONFIG_HOME names a plain file, so making "plain/quillora" must fail with ENOTDIR. The error
// has to quote the offending path.
TEST(SettingsSaveTest, FolderThatCannotBeMadeFailsNamingIt) {
  TempFolder root;
  writeFile(root.file("plain"), "a file, not a folder");
  FakePlatform platform;
  platform.folder = root.file("program");
  platform.foldersWritable = false;
  platform.environmentValues["XDG_CONFIG_HOME"] = root.file("plain");
  const std::string path = settingsFileFor(platform);
  ASSERT_EQ(path, root.file("plain/quillora/Quillora.cfg"));
  try {
    writeSettings(platform, path, someValues());
    FAIL() << "writing under a file succeeded";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("\"" + root.file("plain") + "\""), std::string::npos)
        << error.what();
    EXPECT_NE(std::string(error.what()).find("Not a directory"), std::string::npos) << error.what();
  }
  // The failed attempt leaves the file that stood in the way unchanged.
  EXPECT_EQ(readFile(root.file("plain")), "a file, not a folder");
}

// Only the user's folder is made: a program folder that is gone stays gone.
TEST(SettingsSaveTest, MissingProgramFolderIsNotMade) {
  // Leaving foldersWritable at its default makes the rule pick the missing program folder even
  // though XDG_CONFIG_HOME is set.
  TempFolder root;
  FakePlatform platform;
  platform.folder = root.file("gone");
  platform.environmentValues["XDG_CONFIG_HOME"] = root.file("config");
  const std::string path = settingsFileFor(platform);
  ASSERT_EQ(path, root.file("gone/Quillora.cfg"));
  EXPECT_THROW(writeSettings(platform, path, someValues()), FileError);
  // The write must fail, and neither "gone" nor the config folder may be made.
  EXPECT_EQ(root.entries(), std::vector<std::string>{});
}

// brisko finds what quillora saved in the user's folder by the same rule.
TEST(SettingsSaveTest, BriskoReadsTheSettingsSavedInTheUserFolder) {
  TempFolder root;
  writeFile(root.file("list.m3u"), "#EXTINF:61,Artist - Song\r\nsong.mp3\r\n");
  SettingsValues values;
  values.page.listPath = root.file("list.m3u");
  values.page.savePath = root.file("list.html");
  values.page.bgColor = values.page.textColor = values.page.tableColor = "#FFFFFF";
  values.page.hlColor = values.page.hltextColor = "#000000";

  FakePlatform platform;
  platform.folder = root.file("program");
  platform.foldersWritable = false;
  platform.environmentValues["XDG_CONFIG_HOME"] = root.file("config");
  // The settings are saved through the same location rule that brisko uses to find them.
  writeSettings(platform, settingsFileFor(platform), values);

  std::vector<std::string> explained;
  FakeBoxes boxes;
  EXPECT_EQ(runBrisko(platform, boxes, [&](std::string_view why) { explained.emplace_back(why); }),
            BriskoExit::Finished);
  // The only box shown is "Done!", and nothing is reported to the explanation callback.
  EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{"Done!"});
  EXPECT_TRUE(explained.empty());
  EXPECT_NE(readFile(values.page.savePath).find("Artist - Song"), std::string::npos);
}

struct WritableCase : NamedCase {
  const char* folder;  // "<temp>" is replaced by a fresh temporary folder
  bool expected;
};

class SystemFolderWritableTest : public ::testing::TestWithParam<WritableCase> {};

TEST_P(SystemFolderWritableTest, AnswersBySystemFolderAndAccess) {
  TempFolder temp;
  writeFile(temp.file("file"), "x");
  std::string folder = GetParam().folder;
  if (auto at = folder.find("<temp>"); at != std::string::npos) {
    // Six is the length of "<temp>".
    folder.replace(at, 6, temp.path().string());
  }
  // The real platform's answers, without relying on who runs the tests.
  SystemPlatform platform;
  EXPECT_EQ(platform.folderWritable(folder), GetParam().expected) << folder;
}

// The last four cases are system folders and must answer false whatever the process's permissions.
INSTANTIATE_TEST_SUITE_P(Folders, SystemFolderWritableTest,
                         ::testing::Values(WritableCase{"OwnFolder", "<temp>", true},
                                           WritableCase{"MissingFolder", "<temp>/missing", false},
                                           WritableCase{"PlainFile", "<temp>/file", false},
                                           // Package folders are never written, even by root.
                                           WritableCase{"UsrBin", "/usr/bin", false},
                                           WritableCase{"UsrLocalBin", "/usr/local/bin", false},
                                           WritableCase{"Bin", "/bin", false},
                                           WritableCase{"Usr", "/usr", false}),
                         caseName);

struct SystemFolderCase : NamedCase {
  const char* folder;
  bool system;
};

class SystemProgramFolderTest : public ::testing::TestWithParam<SystemFolderCase> {};

// A folder matches a system folder only on whole path parts: "/usr/lib/..." counts, "/usrx/bin"
// does not, and "/" itself is not a system program folder.
TEST_P(SystemProgramFolderTest, KnowsTheSystemFolders) {
  EXPECT_EQ(isSystemProgramFolder(GetParam().folder), GetParam().system);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SystemProgramFolderTest,
    ::testing::Values(
        SystemFolderCase{"UsrBin", "/usr/bin", true}, SystemFolderCase{"Usr", "/usr", true},
        SystemFolderCase{"UsrLibQuillora", "/usr/lib/x86_64-linux-gnu/quillora", true},
        SystemFolderCase{"Sbin", "/sbin", true},
        SystemFolderCase{"LookalikePrefix", "/usrx/bin", false},
        SystemFolderCase{"HomeCopy", "/home/ann/quillora", false},
        SystemFolderCase{"OptCopy", "/opt/quillora", false}, SystemFolderCase{"Root", "/", false}),
    caseName);

// HOME wins; without it the user database answers.
TEST(SystemHomeFolderTest, TakesHomeElseTheUserDatabase) {
  // HOME is saved first and set back at the end so that later tests see the environment unchanged.
  const char* saved = std::getenv("HOME");
  const std::optional<std::string> home = saved ? std::optional<std::string>(saved) : std::nullopt;
  SystemPlatform platform;

  ::setenv("HOME", "/some/where", 1);
  EXPECT_EQ(platform.homeFolder(), "/some/where");
  EXPECT_EQ(platform.environment("HOME"), "/some/where");
  ::unsetenv("HOME");
  // An unset variable reads as an empty string.
  EXPECT_EQ(platform.environment("HOME"), "");
  // Without HOME the home folder comes from the user database and must be an absolute path.
  const std::string fromDatabase = platform.homeFolder();
  EXPECT_FALSE(fromDatabase.empty());
  EXPECT_EQ(fromDatabase.front(), '/');

  if (home) ::setenv("HOME", home->c_str(), 1);
}

TEST(SystemCreateFoldersTest, MakesEveryMissingFolderPrivate) {
  TempFolder temp;
  SystemPlatform platform;
  const std::string deep = temp.file("a/b/c");
  const mode_t mask = ::umask(022);
  // Every missing level (a, a/b, a/b/c) is made with mode 0700, despite umask 022.
  platform.createFolders(deep);
  // Calling again on folders that already exist, with a trailing slash, must succeed and leave
  // them as they are.
  platform.createFolders(deep + "/");  // existing folders are left as they are
  ::umask(mask);
  for (const auto& folder : {temp.file("a"), temp.file("a/b"), deep}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  // fileExists reports true for a folder and false for a missing entry.
  EXPECT_TRUE(platform.fileExists(deep));
  EXPECT_FALSE(platform.fileExists(deep + "/nothing"));
}

}  // namespace
}  // namespace quillora
