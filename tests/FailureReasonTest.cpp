// The reason a failed run gives the user: what went wrong in the words of
// the window, and what to do, from real runs on real files.
#include "messages/FailureReason.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/FakePlatform.h"
#include "support/NamedCase.h"
#include "support/PageCheck.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// Each case changes one thing in a run that would otherwise succeed, and expects the reason word
// for word.
struct ReasonCase : NamedCase {
  // Sets the paths (and the files and faults) of a run in the folder.
  std::function<void(const TempFolder&, PageSettings&, FakePlatform&)> arrange;
  // The placeholder is replaced before comparing, since the temporary folder's path differs on
  // every run.
  std::string reason;  // "<folder>" stands for the folder
};

class FailureReasonTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(FailureReasonTest, SaysWhatWentWrongAndWhatToDo) {
  TempFolder folder;
  // A valid one-entry M3U, so that a case's failure comes only from what its arrange step changes.
  writeFile(folder.file("list.m3u"), "#EXTINF:61,One\none.mp3\n");
  PageSettings settings = check::coloredSettings();
  settings.listPath = folder.file("list.m3u");
  settings.savePath = folder.file("page.html");
  FakePlatform platform;
  // Runs after the defaults are set, so a case can clear or replace either path, rewrite list.m3u,
  // make folders or set platform faults.
  GetParam().arrange(folder, settings, platform);

  const CompileResult result = compilePage(settings, "", platform);

  // ASSERT stops the test here, since a reason drawn from a run that did not fail would mean
  // nothing.
  ASSERT_EQ(result.outcome, CompileOutcome::Failed);
  std::string expected = GetParam().reason;
  for (std::size_t at; (at = expected.find("<folder>")) != std::string::npos;) {
    // The 8 is the length of "<folder>".
    expected.replace(at, 8, folder.path().string());
  }
  EXPECT_EQ(failureReason(settings, result, platform), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, FailureReasonTest,
    ::testing::Values(
        ReasonCase{"noPlaylistChosen",
                   [](const TempFolder&, PageSettings& s, FakePlatform&) { s.listPath.clear(); },
                   "No playlist is chosen. Choose one with \"Choose List\"."},
        ReasonCase{"playlistGone",
                   [](const TempFolder& f, PageSettings& s, FakePlatform&) {
                     // Nothing is written to gone.m3u, so the path exists only in the settings.
                     s.listPath = f.file("gone.m3u");
                   },
                   "The playlist \"<folder>/gone.m3u\" is not there: it may have been moved, "
                   "renamed or deleted. Choose it again with \"Choose List\"."},
        ReasonCase{"playlistIsAFolder",
                   [](const TempFolder& f, PageSettings& s, FakePlatform&) {
                     // The path exists but is a folder, so the reason carries the open error
                     // instead of saying the playlist is not there.
                     std::filesystem::create_directory(f.file("songs.m3u"));
                     s.listPath = f.file("songs.m3u");
                   },
                   "The playlist cannot be read (cannot open \"<folder>/songs.m3u\": Is a "
                   "directory). Choose another one with \"Choose List\"."},
        ReasonCase{"noPageChosen",
                   [](const TempFolder&, PageSettings& s, FakePlatform&) { s.savePath.clear(); },
                   "No page is chosen. Choose where it goes with \"Save As\"."},
        ReasonCase{"pageFolderMissing",
                   [](const TempFolder& f, PageSettings& s, FakePlatform&) {
                     // site/www is never made; the reason names the page's folder, not the page
                     // file.
                     s.savePath = f.file("site/www/page.html");
                   },
                   "The folder of the page, \"<folder>/site/www\", does not exist. Create it, or "
                   "choose another place with \"Save As\"."},
        ReasonCase{"pageIsAFolder",
                   [](const TempFolder& f, PageSettings&, FakePlatform&) {
                     // With a folder where the page goes, writing fails with the system's "Is a
                     // directory".
                     std::filesystem::create_directory(f.file("page.html"));
                   },
                   "The page cannot be written there (cannot write \"<folder>/page.html\": Is a "
                   "directory). Choose another place with \"Save As\"."},
        ReasonCase{"brokenPlaylistLine",
                   [](const TempFolder& f, PageSettings&, FakePlatform&) {
                     writeFile(f.file("list.m3u"), "#EXTM3U\n#EXTINF:x,y\n");
                   },
                   "The playlist holds a line that cannot be read (playlist line 2: the length "
                   "\"x\" is not a number). Correct that line, or save the playlist again from "
                   "your player."},
        ReasonCase{"diskFullWhileWriting",
                   [](const TempFolder&, PageSettings&, FakePlatform& p) {
                     // The write fails after 10 bytes of the page. Unlike pageIsAFolder, the
                     // reason begins "Making the page failed" and says the earlier page is kept.
                     p.faults.write = {WriteFault::Stage::Write, 10};
                   },
                   "Making the page failed (cannot write \"<folder>/page.html\": No space left "
                   "on device). An earlier page is left as it was."}),
    caseName);

}  // namespace
}  // namespace quillora
