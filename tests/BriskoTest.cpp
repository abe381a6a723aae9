// brisko: the run with a recording platform, then the built program itself as
// a user starts it, with no display.
#include "fastcompile/Brisko.h"
#include "messages/RunMessages.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include "support/NamedCase.h"
#include "support/PageCheck.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "Version.h"
#include "compiler/pages/PageMarkup.h"
#include "settings/SettingsFile.h"
#include "support/FakePlatform.h"
#include "support/KeptPages.h"
#include "support/RecordedBoxes.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// Box text that every failing case in the table below expects as its last box. It is built from
// kSaveSettingsFirst, so the expectations follow that message if it changes.
const std::string kSettingsBox = std::string(kSaveSettingsFirst);

// The settings quillora writes for a complete choice, with paths in `folder`.
std::string completeSettings(const TempFolder& folder, const std::string& listName = "list.m3u") {
  // Builds the coloured test values with the playlist and page paths inside `folder`, then renders
  // them as settings text. Cases append lines to this text or replace parts of it to make it
  // incomplete or wrong.
  const SettingsValues values =
      check::coloredSettingsValues(folder.file(listName), folder.file("page.html"));
  return settingsText(values);
}

// One run of runBrisko. `arrange` prepares the folder; the rest is what must follow: the exit, the
// box texts in the order they appear, the one explanation line, and whether page.html exists
// afterwards.
struct RunCase : NamedCase {
  // Writes the settings file (and anything else) into the folder.
  std::function<void(const TempFolder&)> arrange;
  BriskoExit exit;
  std::vector<std::string> boxes;
  std::string explanation;  // "" for none; "<folder>" stands for the folder
  // The folder starts without a page.html, so true means this run created it and false means the
  // run never wrote one.
  bool pageWritten;
};

class BriskoRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(BriskoRunTest, ShowsItsMessagesAndEnds) {
  TempFolder folder;
  // Written before `arrange`, so cases that only write settings still have a readable one-track
  // playlist. Cases such as brokenPlaylistLine overwrite it.
  writeFile(folder.file("list.m3u"), "#EXTINF:61,One\n");
  GetParam().arrange(folder);
  FakePlatform platform;
  // The expected explanations name "<folder>/Quillora.cfg", so the settings are looked up in the
  // folder given here.
  platform.folder = folder.path().string();
  std::vector<std::string> explained;

  FakeBoxes boxes;
  // The callback collects every explanation. The check below allows either none or exactly one.
  BriskoExit exit =
      runBrisko(platform, boxes, [&](std::string_view why) { explained.emplace_back(why); });

  EXPECT_EQ(exit, GetParam().exit);
  EXPECT_EQ(boxes.boxTexts(), GetParam().boxes);
  std::string expected = GetParam().explanation;
  // Only the first "<folder>" is replaced, and 8 is the length of that marker. With a folder of
  // /tmp/q, "cannot open \"<folder>/Quillora.cfg\"" becomes "cannot open \"/tmp/q/Quillora.cfg\"".
  if (auto at = expected.find("<folder>"); at != std::string::npos) {
    expected.replace(at, 8, folder.path().string());
  }
  // An empty expected explanation means the callback must never be called, not called once with an
  // empty string.
  EXPECT_EQ(explained,
            expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
  EXPECT_EQ(std::filesystem::exists(folder.file("page.html")), GetParam().pageWritten);
}

// The single box a finished run shows.
const std::string kDone = "Done!";
const std::string kSourceType =
    "Source file MUST be a .m3u, .m3u8, .pls, .xspf, .wpl, .asx, .b4s or .cue file!";

INSTANTIATE_TEST_SUITE_P(
    Runs, BriskoRunTest,
    ::testing::Values(
        RunCase{"complete",
                [](const TempFolder& f) { writeFile(f.file("Quillora.cfg"), completeSettings(f)); },
                BriskoExit::Finished,
                {kDone},
                "",
                true},
        RunCase{"noSettingsFile",
                [](const TempFolder&) {},
                BriskoExit::Failed,
                {kSettingsBox},
                "settings: cannot open \"<folder>/Quillora.cfg\": No such file or directory",
                false},
        RunCase{"emptySettingsFile",
                [](const TempFolder& f) { writeFile(f.file("Quillora.cfg"), ""); },
                BriskoExit::Failed,
                {kSettingsBox},
                "settings: \"<folder>/Quillora.cfg\", the file holds no line",
                false},
        RunCase{"shortLineAfterCompleteOnes",
                [](const TempFolder& f) {
                  writeFile(f.file("Quillora.cfg"), completeSettings(f) + "ab\r\n");
                },
                BriskoExit::Failed,
                {kSettingsBox},
                "settings: \"<folder>/Quillora.cfg\", line 16: a line must start with a "
                "four-character key",
                false},
        RunCase{"alignmentNotBoolean",
                [](const TempFolder& f) {
                  // ali0 is given a colour instead of True or False. Brisko refuses the whole
                  // file, not just that line.
                  writeFile(f.file("Quillora.cfg"), completeSettings(f) + "ali0#FF0000\r\n");
                },
                BriskoExit::Failed,
                {kSettingsBox},
                "settings: \"<folder>/Quillora.cfg\", line 16: the value of ali0 is not True or "
                "False",
                false},
        RunCase{"missingColour",
                [](const TempFolder& f) {
                  std::string text = completeSettings(f);
                  // Cuts from the "hlte" key up to the "rgb1" key, which removes the highlight
                  // text colour. This relies on hlte coming before rgb1 in settingsText's output.
                  // The run then shows the colour box before the settings box.
                  text.erase(text.find("hlte"), text.find("rgb1") - text.find("hlte"));
                  writeFile(f.file("Quillora.cfg"), text);
                },
                BriskoExit::Failed,
                {"Please enter a Highlight Text color!", kSettingsBox},
                "settings: a page colour was never chosen",
                false},
        RunCase{"listKeyInCapitals",
                [](const TempFolder& f) {
                  std::string text = completeSettings(f);
                  // The first key is "list" (see the bare "list/x.m3u" settings further down). In
                  // capitals it is not taken as the playlist key, so the file still parses but no
                  // playlist is chosen.
                  text.replace(0, 4, "LIST");
                  writeFile(f.file("Quillora.cfg"), text);
                },
                BriskoExit::Failed,
                {kSettingsBox},
                "No playlist is chosen. Choose one with \"Choose List\".",
                false},
        RunCase{
            "missingPlaylist",
            [](const TempFolder& f) {
              // The settings point to gone.m3u, which is never written.
              writeFile(f.file("Quillora.cfg"), completeSettings(f, "gone.m3u"));
            },
            BriskoExit::Failed,
            {kSettingsBox},
            "The playlist \"<folder>/gone.m3u\" is not there: it may have been moved, renamed or "
            "deleted. Choose it again with \"Choose List\".",
            false},
        RunCase{"brokenPlaylistLine",
                [](const TempFolder& f) {
                  writeFile(f.file("Quillora.cfg"), completeSettings(f));
                  writeFile(f.file("list.m3u"), "#EXTM3U\n#EXTINF:x,y\n");
                },
                BriskoExit::Failed,
                {kSettingsBox},
                "The playlist holds a line that cannot be read (playlist line 2: the length \"x\" "
                "is not a number). Correct that line, or save the playlist again from your "
                "player.",
                false},
        RunCase{"wrongPlaylistType",
                [](const TempFolder& f) {
                  // list.txt exists, yet it is refused by its type. Both the type box and the
                  // settings box appear.
                  writeFile(f.file("list.txt"), "");
                  writeFile(f.file("Quillora.cfg"), completeSettings(f, "list.txt"));
                },
                BriskoExit::Failed,
                {kSourceType, kSettingsBox},
                "settings: the playlist \"<folder>/list.txt\" is of no type that is read",
                false},
        RunCase{"playlistInCapitals",
                [](const TempFolder& f) {
                  // The extension is matched whatever its case, so MIX.M3U is read as an m3u
                  // playlist.
                  writeFile(f.file("MIX.M3U"), "#EXTINF:61,One\n");
                  writeFile(f.file("Quillora.cfg"), completeSettings(f, "MIX.M3U"));
                },
                BriskoExit::Finished,
                {kDone},
                "",
                true},
        RunCase{"cueSheet",
                [](const TempFolder& f) {
                  // A cue sheet without a TITLE line still gives a finished run.
                  writeFile(f.file("album.cue"),
                            "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
                  writeFile(f.file("Quillora.cfg"), completeSettings(f, "album.cue"));
                },
                BriskoExit::Finished,
                {kDone},
                "",
                true}),
    caseName);

// The lines appended after the complete settings must not fail the run. The two alignment lines
// show up in the page as a right-aligned table and a bottom-right absolute position.
TEST(BriskoRunTest, AlignmentAndSwatchLinesAsQuilloraWritesThem) {
  TempFolder folder;
  // An empty playlist still finishes and writes a page.
  writeFile(folder.file("list.m3u"), "");
  FakePlatform platform;
  platform.folder = folder.path().string();
  std::string text = completeSettings(folder);
  // rgb lines that quillora would reject are no concern of brisko's.
  text += "rgb1junk\r\nali0True\r\nali2True\r\n";
  writeFile(folder.file("Quillora.cfg"), text);
  FakeBoxes boxes;
  // ASSERT rather than EXPECT, so page.html is read only after a finished run.
  ASSERT_EQ(runBrisko(platform, boxes, [](std::string_view) {}), BriskoExit::Finished);
  const std::string page = readFile(folder.file("page.html"));
  EXPECT_NE(page.find("<table align=\"right\""), std::string::npos);
  EXPECT_NE(page.find("style=\"position:absolute;BOTTOM:10;RIGHT:10\""), std::string::npos);
}

// The built program, started as a user would: a copy of it in a folder with
// its own settings file, no display, no arguments.
struct Process {
  // Stays -1 when the shell did not exit normally, for example when it was ended by a signal.
  int exitStatus = -1;
  std::string out, err;
};

// Runs `commandLine` through the shell from /, with the display variables removed and stdin closed
// off. `environment` comes after the `-u` options, so env sets those variables again. stdout and
// stderr are captured into files of their own temporary folder. The command line reaches the shell
// as written, so the shell splits its arguments.
Process runProgram(const std::string& commandLine, const std::string& environment = "") {
  TempFolder capture;
  // From another working folder: the settings are found beside the program.
  const std::string command = "cd / && env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " " +
                              commandLine + " >" + capture.file("out") + " 2>" +
                              capture.file("err") + " </dev/null";
  Process result;
  int status = std::system(command.c_str());
  // std::system returns a wait status; only a normal exit gives the program's own exit code.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = readFile(capture.file("out"));
  result.err = readFile(capture.file("err"));
  return result;
}

class BriskoProgramTest : public ::testing::Test {
 protected:
  // Copies the built program into the test's folder, so the settings file it finds beside itself
  // is the test's own. Adding owner-exec makes sure the copy can be started. A failed ASSERT here
  // stops the test before its body runs.
  void SetUp() override {
    const std::filesystem::path built = std::filesystem::path(QUILLORA_BIN_DIR) / "brisko";
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    std::filesystem::copy_file(built, folder.file("brisko"));
    std::filesystem::permissions(folder.file("brisko"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    program = folder.file("brisko");
  }

  TempFolder folder;
  std::string program;
};

TEST_F(BriskoProgramTest, MakesThePageFromTheSampleSettings) {
  std::filesystem::copy_file(std::string(QUILLORA_EXAMPLES_DIR) + "/sample.m3u",
                             folder.file("list.m3u"));
  // An old page that must be replaced by the run.
  writeFile(folder.file("page.html"), "old page");
  writeFile(folder.file("Quillora.cfg"), completeSettings(folder));

  // No arguments, run from /; the settings are found beside the copied program.
  Process run = runProgram(program);

  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "Done!\n");
  EXPECT_EQ(run.err, "");
  // The page is compared with a kept page; an empty difference means they match.
  EXPECT_EQ(differenceFromKeptPage("sample.m3u.brisko.html", readFile(folder.file("page.html"))),
            "");
  // Only these four names may remain, so a leftover temporary file or any other output fails the
  // test.
  EXPECT_EQ(folder.entries(),
            (std::vector<std::string>{"Quillora.cfg", "brisko", "list.m3u", "page.html"}));
}

TEST_F(BriskoProgramTest, MakesTheModernPageWhenTheSettingsChooseIt) {
  std::filesystem::copy_file(std::string(QUILLORA_EXAMPLES_DIR) + "/sample.m3u",
                             folder.file("list.m3u"));
  SettingsValues values =
      check::coloredSettingsValues(folder.file("list.m3u"), folder.file("page.html"));
  // Modern style with start times has a kept page of its own.
  values.page.style = PageStyle::Modern;
  values.page.startTimes = true;
  writeFile(folder.file("Quillora.cfg"), settingsText(values));

  Process run = runProgram(program);

  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "Done!\n");
  EXPECT_EQ(
      differenceFromKeptPage("sample.m3u.brisko.modern.html", readFile(folder.file("page.html"))),
      "");
}

TEST_F(BriskoProgramTest, FailedRunSaysWhyAndKeepsThePage) {
  // The second #EXTINF has no comma before a title, so the run fails after the settings are read.
  writeFile(folder.file("list.m3u"), "#EXTINF:1,a\n#EXTINF:5\n");
  writeFile(folder.file("page.html"), "old page");
  writeFile(folder.file("Quillora.cfg"), completeSettings(folder));

  Process run = runProgram(program);

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  // With no display, each message goes to stderr prefixed "brisko: ". The settings line comes
  // before the explanation, and nothing goes to stdout.
  EXPECT_EQ(run.err,
            "brisko: You must save your settings in Quillora before running Brisko.\n"
            "brisko: The playlist holds a line that cannot be read (playlist line 2: the #EXTINF "
            "line has no comma before the title: \"#EXTINF:5\"). Correct that line, or save the "
            "playlist again from your player.\n");
  EXPECT_EQ(readFile(folder.file("page.html")), "old page");
}

TEST_F(BriskoProgramTest, MissingColourGivesBothMessages) {
  // Only a playlist line and no colours, so the first colour checked, the background, is the one
  // named.
  writeFile(folder.file("Quillora.cfg"), "list/x.m3u\r\n");
  Process run = runProgram(program);
  EXPECT_EQ(run.exitStatus, 1);
  // Three lines: the colour box, the settings box, then the explanation.
  EXPECT_EQ(run.err,
            "brisko: Please enter a Background color!\n"
            "brisko: You must save your settings in Quillora before running Brisko.\n"
            "brisko: settings: a page colour was never chosen\n");
}

// A wrong type is a failure: the last good page stays, and the lines say
// what was refused, that the settings need saving, and which path.
TEST_F(BriskoProgramTest, WrongTypeFailsAndKeepsThePage) {
  writeFile(folder.file("list.m3u"), "#EXTINF:1,a\n");
  writeFile(folder.file("page.txt"), "old page");
  std::string text = completeSettings(folder);
  // Replaces the first "page.html" in the settings (9 is its length). This relies on that first
  // occurrence being the page path.
  text.replace(text.find("page.html"), 9, "page.txt");
  writeFile(folder.file("Quillora.cfg"), text);

  Process run = runProgram(program);

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "brisko: Output file MUST be a .html file!\n"
            "brisko: You must save your settings in Quillora before running Brisko.\n"
            "brisko: settings: the page \"" +
                folder.file("page.txt") + "\" does not end in html or .htm\n");
  // The refused run leaves page.txt as it was.
  EXPECT_EQ(readFile(folder.file("page.txt")), "old page");
}

TEST_F(BriskoProgramTest, UnreachableDisplayFallsBackToTheTerminal) {
  const std::filesystem::path module =
      std::filesystem::path(QUILLORA_BIN_DIR) / "brisko-desktop-boxes.so";
  // The test is skipped when the optional desktop box module was not built.
  if (!std::filesystem::exists(module)) GTEST_SKIP() << "built without desktop message boxes";
  // Copied beside the program's copy, since that copy is what runs.
  std::filesystem::copy_file(module, folder.file("brisko-desktop-boxes.so"));
  writeFile(folder.file("Quillora.cfg"), "list/x.m3u\r\n");
  // Both display variables point to no server that exists. The expected stderr is the same as with
  // no display at all.
  Process run = runProgram(program, "DISPLAY=:4242 WAYLAND_DISPLAY=quillora-test-none");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "brisko: Please enter a Background color!\n"
            "brisko: You must save your settings in Quillora before running Brisko.\n"
            "brisko: settings: a page colour was never chosen\n");
}

// Output `--version` must start with.
const std::string kVersionLine = "brisko " + std::string(kVersion) + "\n";

// `outStart` and `errStart` are prefixes, checked with starts_with. An empty prefix accepts any
// output.
struct ArgumentCase : NamedCase {
  const char* arguments;
  int exitStatus;
  const char* outStart;
  const char* errStart;
};

// Inherits SetUp, so each argument case runs its own fresh copy of the program.
class BriskoArgumentsTest : public BriskoProgramTest,
                            public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(BriskoArgumentsTest, AnswersWithoutCompiling) {
  // No settings file is written. The arguments are appended after a space and split by the shell.
  Process run = runProgram(program + " " + GetParam().arguments);
  EXPECT_EQ(run.exitStatus, GetParam().exitStatus);
  EXPECT_TRUE(run.out.starts_with(GetParam().outStart)) << run.out;
  EXPECT_TRUE(run.err.starts_with(GetParam().errStart)) << run.err;
  // No page.html shows that these arguments are answered without compiling.
  EXPECT_FALSE(std::filesystem::exists(folder.file("page.html")));
}

// kVersionLine is defined earlier in this file, so its c_str() is valid when this table is built
// and stays valid afterwards. An unknown argument exits with 2, and the two answered ones exit
// with 0.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BriskoArgumentsTest,
    ::testing::Values(ArgumentCase{"version", "--version", 0, kVersionLine.c_str(), ""},
                      ArgumentCase{"help", "--help", 0, "brisko makes web pages of music playlists",
                                   ""},
                      ArgumentCase{"unknown", "--fast", 2, "",
                                   "brisko: The following argument was not expected: --fast\n"}),
    caseName);

}  // namespace
}  // namespace quillora
