// Failing disks, through the platform's file layer: the real files of a
// temporary folder, with faults injected by FakePlatform at chosen points.
// Every scenario must leave the folder exactly as it was (the old page or
// settings file byte-identical, no temporary file), report the failure with
// its reason, and leave no file descriptor open.
#include <gtest/gtest.h>

#include <sstream>

#include <string>
#include <vector>

#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "fastcompile/ArgumentsRun.h"
#include "fastcompile/Brisko.h"
#include "fastcompile/Console.h"
#include "messages/RunMessages.h"
#include "platform/PosixFolders.h"
#include "settings/SettingsFile.h"
#include "support/FakePlatform.h"
#include "support/NamedCase.h"
#include "support/PageCheck.h"
#include "support/RecordedBoxes.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

constexpr const char* kOldPage = "<html><body>the page of an earlier run</body></html>\r\n";

// An M3U playlist whose page is several times the writer's 64 KiB buffer,
// so a fault "in the middle" strikes after whole blocks reached the disk.
std::string bigPlaylist() {
  std::string text = "#EXTM3U\r\n";
  for (int i = 1; i <= 3000; ++i) {
    text += "#EXTINF:" + std::to_string(100 + i) + ",Artist " + std::to_string(i) +
            " - Song & Title\r\nmusic/" + std::to_string(i) + ".mp3\r\n";
  }
  return text;
}

SettingsValues chosenValues(const TempFolder& folder) {
  SettingsValues values = check::coloredSettingsValues(folder / "list.m3u", folder / "page.html");
  values.swatches = {0, 15790320, 12632256, 8388608, 65535};
  return values;
}

// Where a scenario strikes.
enum class Strike { FirstByte, Middle, FinalFlushWrite, Flush, Rename, PlaylistRead };

struct Scenario : NamedCase {
  Strike strike;
};

class PageFaultTest : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    writeFile(folder_ / "list.m3u", bigPlaylist());
    writeFile(folder_ / "page.html", kOldPage);
    writeFile(folder_ / "Quillora.cfg", settingsText(chosenValues(folder_)));
    cleanPageSize_ = cleanPage().size();
    ASSERT_GT(cleanPageSize_, 4u * 64 * 1024);
  }

  // The page a run without faults makes, in a folder of its own.
  std::string cleanPage() {
    TempFolder other;
    SettingsValues values = chosenValues(folder_);
    values.page.savePath = other / "page.html";
    FakePlatform platform;
    EXPECT_EQ(compilePage(values.page, kQuilloraFooterStyle, platform).outcome,
              CompileOutcome::Finished);
    return readFile(values.page.savePath);
  }

  // Sets the scenario's fault on `platform`; returns the failure expected.
  std::string injectFault(FakePlatform& platform) {
    const std::string page = folder_ / "page.html";
    const std::string list = folder_ / "list.m3u";
    switch (GetParam().strike) {
      case Strike::FirstByte:
        platform.faults.write = {WriteFault::Stage::Write, 0};
        break;
      case Strike::Middle:
        platform.faults.write = {WriteFault::Stage::Write, cleanPageSize_ / 2};
        break;
      case Strike::FinalFlushWrite:
        // The last bytes go out when the run commits: the buffered tail fails.
        platform.faults.write = {WriteFault::Stage::Write, cleanPageSize_ - 10};
        break;
      case Strike::Flush:
        platform.faults.write = {WriteFault::Stage::Flush};
        return "cannot write \"" + page + "\": " + kInjectedFlushReason;
      case Strike::Rename:
        platform.faults.write = {WriteFault::Stage::Rename};
        return "cannot replace \"" + page + "\": " + kInjectedRenameReason;
      case Strike::PlaylistRead:
        platform.faults.readFailsAfter = readFile(list).size() / 2;
        platform.faults.onlyPath = list;
        return "cannot read \"" + list + "\": " + kInjectedReadReason;
    }
    platform.faults.onlyPath = page;
    return "cannot write \"" + page + "\": " + kInjectedWriteReason;
  }

  TempFolder folder_;
  std::size_t cleanPageSize_ = 0;
};

TEST_P(PageFaultTest, CompilePageKeepsTheOldPageAndSaysWhy) {
  const auto before = snapshot(folder_.path());
  const int descriptors = openDescriptors();
  FakePlatform platform;
  const std::string expected = injectFault(platform);

  const CompileResult result =
      compilePage(chosenValues(folder_).page, kQuilloraFooterStyle, platform);
  EXPECT_EQ(result.outcome, CompileOutcome::Failed);
  EXPECT_EQ(result.error, expected);
  EXPECT_EQ(snapshot(folder_.path()), before);  // old page intact, no temporary file
  EXPECT_EQ(readFile(folder_ / "page.html"), kOldPage);
  EXPECT_EQ(openDescriptors(), descriptors);
}

TEST_P(PageFaultTest, BriskoKeepsTheOldPageAndSaysWhy) {
  const auto before = snapshot(folder_.path());
  const int descriptors = openDescriptors();
  FakePlatform platform;
  platform.folder = folder_.path();
  const std::string expected = injectFault(platform);

  std::vector<std::string> explained;
  FakeBoxes boxes;
  EXPECT_EQ(runBrisko(platform, boxes, [&](std::string_view why) { explained.emplace_back(why); }),
            BriskoExit::Failed);
  // The system's reason, and that the earlier page is safe.
  EXPECT_EQ(explained, std::vector<std::string>{"Making the page failed (" + expected +
                                                "). An earlier page is left as it was."});
  EXPECT_EQ(boxes.boxes,
            (std::vector<RecordedBox>{{std::string(kSaveSettingsFirst), std::string(kBriskoTitle),
                                       MessageStyle::Exclamation}}));
  EXPECT_EQ(snapshot(folder_.path()), before);
  EXPECT_EQ(openDescriptors(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PageFaultTest,
    ::testing::Values(Scenario{"WriteFailsAtFirstByte", Strike::FirstByte},
                      Scenario{"WriteFailsInTheMiddle", Strike::Middle},
                      Scenario{"WriteFailsInTheFinalFlush", Strike::FinalFlushWrite},
                      Scenario{"FlushFailsAtCommit", Strike::Flush},
                      Scenario{"RenameFailsAtCommit", Strike::Rename},
                      Scenario{"PlaylistReadFailsMidFile", Strike::PlaylistRead}),
    caseName);

// The same folder without a fault: the page is replaced, nothing else stays.
TEST(PageFaultControl, WithoutAFaultThePageIsReplacedAndNothingIsLeft) {
  TempFolder folder;
  writeFile(folder / "list.m3u", bigPlaylist());
  writeFile(folder / "page.html", kOldPage);
  const int descriptors = openDescriptors();
  FakePlatform platform;
  const PageSettings settings = chosenValues(folder).page;
  EXPECT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::Finished);
  const auto after = snapshot(folder.path());
  EXPECT_EQ(after.size(), 2u);
  const std::string page = readFile(folder / "page.html");
  const auto check = check::checkPage(page, settings, kQuilloraFooterStyle, check::RowRule::M3u);
  EXPECT_TRUE(check.ok()) << check.error;
  EXPECT_EQ(check.rows.size(), 3000u);
  EXPECT_EQ(openDescriptors(), descriptors);
}

// A page path that the user chose is a symbolic link: a failed run keeps both
// the link and its target as they were.
TEST(PageFaultSymlink, AFailedRunKeepsTheLinkAndItsTarget) {
  TempFolder folder;
  writeFile(folder / "list.m3u", bigPlaylist());
  writeFile(folder / "real.html", kOldPage);
  std::filesystem::create_symlink("real.html", folder / "page.html");
  const auto before = snapshot(folder.path());
  const int descriptors = openDescriptors();
  FakePlatform platform;
  platform.faults.write = {WriteFault::Stage::Write, 100000};
  const CompileResult result =
      compilePage(chosenValues(folder).page, kQuilloraFooterStyle, platform, NamedBy::User);
  EXPECT_EQ(result.outcome, CompileOutcome::Failed);
  EXPECT_EQ(result.error,
            "cannot write \"" + (folder / "page.html") + "\": " + kInjectedWriteReason);
  EXPECT_EQ(snapshot(folder.path()), before);
  EXPECT_EQ(openDescriptors(), descriptors);
}

// --- The settings file -------------------------------------------------------

struct SettingsScenario : NamedCase {
  WriteFault fault;
  const char* expectedStart;
  const char* reason;
};

class SettingsWriteFaultTest : public ::testing::TestWithParam<SettingsScenario> {};

TEST_P(SettingsWriteFaultTest, TheOldSettingsFileStaysAsItWas) {
  TempFolder folder;
  const std::string path = folder / "Quillora.cfg";
  SettingsValues old = chosenValues(folder);
  writeFile(path, settingsText(old));
  const auto before = snapshot(folder.path());
  const int descriptors = openDescriptors();

  SettingsValues changed = old;
  changed.page.bgColor = "#123456";
  changed.page.tableAlign = "right";
  FakePlatform platform;
  platform.faults.write = GetParam().fault;
  try {
    writeSettings(platform, path, changed);
    ADD_FAILURE() << "the write did not fail";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()),
              std::string(GetParam().expectedStart) + " \"" + path + "\": " + GetParam().reason);
  }
  EXPECT_EQ(snapshot(folder.path()), before);
  EXPECT_EQ(openDescriptors(), descriptors);

  // The old settings still read back whole.
  SettingsValues read;
  EXPECT_TRUE(readSettings(platform, path, read, SwatchLines::Apply).complete());
  EXPECT_EQ(read, old);
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsWriteFaultTest,
                         ::testing::Values(SettingsScenario{"WriteFailsAtFirstByte",
                                                            {WriteFault::Stage::Write, 0},
                                                            "cannot write",
                                                            kInjectedWriteReason},
                                           SettingsScenario{"WriteFailsInTheMiddle",
                                                            {WriteFault::Stage::Write, 120},
                                                            "cannot write",
                                                            kInjectedWriteReason},
                                           SettingsScenario{"FlushFailsAtCommit",
                                                            {WriteFault::Stage::Flush},
                                                            "cannot write",
                                                            kInjectedFlushReason},
                                           SettingsScenario{"RenameFailsAtCommit",
                                                            {WriteFault::Stage::Rename},
                                                            "cannot replace",
                                                            kInjectedRenameReason}),
                         caseName);

TEST(SettingsReadFault, AReadFailingMidFileStopsWithTheReason) {
  TempFolder folder;
  const std::string path = folder / "Quillora.cfg";
  writeFile(path, settingsText(chosenValues(folder)));
  const int descriptors = openDescriptors();
  FakePlatform platform;
  platform.faults.readFailsAfter = 40;  // inside line 2
  SettingsValues values;
  const SettingsReadResult result = readSettings(platform, path, values, SwatchLines::Apply);
  EXPECT_EQ(result.status, SettingsReadStatus::ReadFailed);
  EXPECT_EQ(result.message, "cannot read \"" + path + "\": " + kInjectedReadReason);
  EXPECT_EQ(openDescriptors(), descriptors);
}

TEST(SettingsReadFault, BriskoReportsTheSettingsReadFailure) {
  TempFolder folder;
  writeFile(folder / "list.m3u", bigPlaylist());
  writeFile(folder / "page.html", kOldPage);
  writeFile(folder / "Quillora.cfg", settingsText(chosenValues(folder)));
  const auto before = snapshot(folder.path());
  const int descriptors = openDescriptors();
  FakePlatform platform;
  platform.folder = folder.path();
  platform.faults.readFailsAfter = 100;
  platform.faults.onlyPath = folder / "Quillora.cfg";
  std::vector<std::string> explained;
  FakeBoxes boxes;
  EXPECT_EQ(runBrisko(platform, boxes, [&](std::string_view why) { explained.emplace_back(why); }),
            BriskoExit::Failed);
  EXPECT_EQ(explained,
            std::vector<std::string>{"settings: cannot read \"" + (folder / "Quillora.cfg") +
                                     "\": " + kInjectedReadReason});
  EXPECT_EQ(snapshot(folder.path()), before);
  EXPECT_EQ(openDescriptors(), descriptors);
}

// --- A folder for -o that cannot be made ----------------------------------------

// The real folders, on a file system mounted read-only (a user cannot mount
// one in a test): making a folder fails as mkdir(2) does there.
class ReadOnlyFolders : public PosixFolders {
 public:
  void createFolders(const std::string& folder) override {
    throw FileError("cannot create folder " + quotedPath(folder) + ": Read-only file system");
  }
};

// The page fails with the folder's own reason, not the "No such file or
// directory" that opening a page in the missing folder would give.
TEST(OutputFolderFault, APageFailsWithTheReasonItsFolderCannotBeMade) {
  TempFolder folder;
  writeFile(folder / "mix.m3u", "#EXTINF:1,x\na.mp3\n");
  BriskoOptions options;
  options.inputs = {folder / "mix.m3u"};
  options.output = folder / "site/";
  ReadOnlyFolders folders;
  std::ostringstream out;
  std::ostringstream err;
  Console console(out, err, false);

  EXPECT_EQ(runWithArguments(options, folders, console, out), ArgumentsExit::Failed);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "brisko: " + (folder / "mix.m3u") + ": cannot create folder \"" +
                           (folder / "site") + "\": Read-only file system\n");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"mix.m3u"});
}

}  // namespace
}  // namespace quillora
