// The settings file: its fifteen lines, the reader's rules and the path.
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

#include <gtest/gtest.h>

#include "support/NamedCase.h"
#include "support/PageCheck.h"

#include <functional>

#include "support/FakePlatform.h"
#include "support/MemoryStreams.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// These are the colour settings from check::coloredSettingsValues, plus five swatches chosen by
// the test.
SettingsValues chosenValues() {
  SettingsValues values =
      check::coloredSettingsValues("/home/ann/Music/mix.m3u", "/home/ann/public_html/mix.html");
  values.swatches = {0, 15790320, 12632256, 8388608, 65535};
  return values;
}

// There are fifteen lines in a fixed order: list, save, back, text, tabl, high, hlte, rgb1 to
// rgb5, and ali0 to ali2. Each value follows its key with no separator, and every line ends in
// CRLF.
TEST(SettingsWriterTest, WritesFifteenCrLfLines) {
  EXPECT_EQ(settingsText(chosenValues()),
            "list/home/ann/Music/mix.m3u\r\n"
            "save/home/ann/public_html/mix.html\r\n"
            "back#000000\r\n"
            "text#F0F0F0\r\n"
            "tabl#C0C0C0\r\n"
            "high#000080\r\n"
            "hlte#FFFF00\r\n"
            "rgb10\r\n"
            "rgb215790320\r\n"
            "rgb312632256\r\n"
            "rgb48388608\r\n"
            "rgb565535\r\n"
            "ali0False\r\n"
            "ali1True\r\n"
            "ali2False\r\n");
}

// Default values write empty paths, a placeholder word for each colour, and the same number for
// all five swatches. Alignment defaults to ali1True.
TEST(SettingsWriterTest, FreshStateHoldsPlaceholdersAndButtonFace) {
  EXPECT_EQ(settingsText(SettingsValues{}),
            "list\r\nsave\r\nbackBackground\r\ntextText\r\ntablTable BG\r\nhighHighlight BG\r\n"
            "hlteHighlight Text\r\nrgb1-2147483633\r\nrgb2-2147483633\r\nrgb3-2147483633\r\n"
            "rgb4-2147483633\r\nrgb5-2147483633\r\nali0False\r\nali1True\r\nali2False\r\n");
}

// The optional lines come after the fifteen, in the order styl, strt, tags, link, and each appears
// only when set. The classic style writes no styl line.
TEST(SettingsWriterTest, StyleAndStartTimesFollowOnlyWhenChosen) {
  SettingsValues modern = chosenValues();
  modern.page.style = PageStyle::Modern;
  EXPECT_EQ(settingsText(modern), settingsText(chosenValues()) + "stylmodern\r\n");
  modern.page.startTimes = true;
  EXPECT_EQ(settingsText(modern), settingsText(chosenValues()) + "stylmodern\r\nstrtTrue\r\n");
  // Start times stay chosen while the classic page (which has no such
  // column) is; the file keeps the choice.
  SettingsValues classic = chosenValues();
  classic.page.startTimes = true;
  EXPECT_EQ(settingsText(classic), settingsText(chosenValues()) + "strtTrue\r\n");
  // Titles from the music files' tags: a line of its own, only when chosen.
  classic.page.tags = true;
  EXPECT_EQ(settingsText(classic), settingsText(chosenValues()) + "strtTrue\r\ntagsTrue\r\n");
  modern.page.links = true;
  EXPECT_EQ(settingsText(modern),
            settingsText(chosenValues()) + "stylmodern\r\nstrtTrue\r\nlinkTrue\r\n");
}

// Every value set must survive a write and a read unchanged. Writing what was read must give the
// same bytes again.
TEST(SettingsWriterTest, RoundTripsAndSecondSaveIsByteIdentical) {
  TempFolder folder;
  FakePlatform platform;
  const std::string path = folder.file("Quillora.cfg");
  SettingsValues modern = chosenValues();
  modern.page.style = PageStyle::Modern;
  modern.page.startTimes = true;
  modern.page.links = true;
  for (const SettingsValues& written : {chosenValues(), SettingsValues{}, modern}) {
    writeSettings(platform, path, written);
    const std::string first = readFile(path);
    SettingsValues read;
    // "right" is set before the read so that the comparison shows the ali lines put back the
    // written alignment instead of leaving this one.
    read.page.tableAlign = "right";
    ASSERT_TRUE(readSettings(platform, path, read, SwatchLines::Apply).complete());
    EXPECT_EQ(read, written);
    writeSettings(platform, path, read);
    EXPECT_EQ(readFile(path), first);
  }
  // Three writes leave no temporary or backup file beside the settings file.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"Quillora.cfg"});
}

// The write is failed twice: once while the data is being written and once at the rename. Each
// time a FileError must be thrown, the earlier file must stay as it was, and no second entry may
// appear.
TEST(SettingsWriterTest, FailedWriteKeepsEarlierFile) {
  TempFolder folder;
  FakePlatform platform;
  const std::string path = folder.file("Quillora.cfg");
  writeFile(path, "listold\r\n");
  for (WriteFault fault :
       {WriteFault{WriteFault::Stage::Write, 10}, WriteFault{WriteFault::Stage::Rename}}) {
    platform.faults.write = fault;
    EXPECT_THROW(writeSettings(platform, path, chosenValues()), FileError);
    EXPECT_EQ(readFile(path), "listold\r\n");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"Quillora.cfg"});
  }
}

TEST(SettingsPathTest, JoinsFolderAndName) {
  // A trailing slash on the folder is not doubled when the name is joined.
  EXPECT_EQ(settingsPath("/opt/quillora"), "/opt/quillora/Quillora.cfg");
  EXPECT_EQ(settingsPath("/opt/quillora/"), "/opt/quillora/Quillora.cfg");
  EXPECT_EQ(settingsPath("/"), "/Quillora.cfg");
}

struct ReadCase : NamedCase {
  std::string file;
  SwatchLines swatchLines;
  SettingsReadStatus status;
  // This is the line where reading stopped, and 0 when the whole text was read.
  std::uint64_t stopLine;
  // The change is applied to a default SettingsValues, the same state the reader starts from.
  std::function<void(SettingsValues&)> expectedChange;  // applied to the start state
};

class SettingsReaderTest : public ::testing::TestWithParam<ReadCase> {};

// Lines before the one that stops the read stay applied, as the badSwatchStops case shows with its
// listPath.
TEST_P(SettingsReaderTest, AppliesLinesInOrder) {
  SettingsValues values;
  SettingsValues expected;
  GetParam().expectedChange(expected);
  MemorySource source(GetParam().file);
  SettingsReadResult result = readSettings(source, values, GetParam().swatchLines);
  EXPECT_EQ(result.status, GetParam().status) << result.message;
  EXPECT_EQ(result.lineNumber, GetParam().stopLine);
  EXPECT_EQ(values, expected);
}

constexpr auto Apply = SwatchLines::Apply;
constexpr auto Skip = SwatchLines::Skip;
using Status = SettingsReadStatus;

INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsReaderTest,
    ::testing::Values(
        ReadCase{"keyIsFirstFourCharacters", "listing.m3u", Apply, Status::Complete, 0,
                 [](SettingsValues& v) { v.page.listPath = "ing.m3u"; }},
        ReadCase{"emptyValues", "list\r\nsave", Apply, Status::Complete, 0, [](auto&) {}},
        ReadCase{"blanksKept", "back #FF0000 \r\n", Apply, Status::Complete, 0,
                 [](SettingsValues& v) { v.page.bgColor = " #FF0000 "; }},
        ReadCase{"keysCaseSensitive", "LISTx\r\nListy\r\nrgb6z\r\nali3True\r\n", Apply,
                 Status::Complete, 0, [](auto&) {}},
        ReadCase{"laterLineWins", "textA\r\ntextB\r\n", Apply, Status::Complete, 0,
                 [](SettingsValues& v) { v.page.textColor = "B"; }},
        ReadCase{"lfEndsLines", "list/a.m3u\nsave/b.html\nhlte#010203\n", Apply, Status::Complete,
                 0,
                 [](SettingsValues& v) {
                   // A bare LF ends a line as well as CRLF.
                   v.page.listPath = "/a.m3u";
                   v.page.savePath = "/b.html";
                   v.page.hltextColor = "#010203";
                 }},
        ReadCase{"everyColourKey", "back1\rtext2\rtabl3\rhigh4\rhlte5", Apply, Status::Complete, 0,
                 [](SettingsValues& v) {
                   // A bare CR also ends a line, and the last line needs no ending.
                   v.page.bgColor = "1";
                   v.page.textColor = "2";
                   v.page.tableColor = "3";
                   v.page.hlColor = "4";
                   v.page.hltextColor = "5";
                 }},
        ReadCase{"swatches", "rgb10\r\nrgb5-2147483648\r\nrgb3+16777215\r\n", Apply,
                 Status::Complete, 0,
                 [](SettingsValues& v) {
                   // Swatch keys rgb1 to rgb5 fill indices 0 to 4, a leading '+' is accepted, and
                   // the full signed 32-bit range is accepted. The case below shows that
                   // 2147483648, one past the top, stops the read with BadSwatch.
                   v.swatches[0] = 0;
                   // This writes the lowest 32-bit value without the literal 2147483648, which
                   // does not fit an int.
                   v.swatches[4] = -2147483647 - 1;
                   v.swatches[2] = 16777215;
                 }},
        ReadCase{"badSwatchStops", "list/a\r\nrgb12147483648\r\nsave/b\r\n", Apply,
                 Status::BadSwatch, 2, [](SettingsValues& v) { v.page.listPath = "/a"; }},
        ReadCase{"swatchesSkippedByBrisko", "rgb1junk\r\nrgb2#FF0000\r\nsave/b\r\n", Skip,
                 Status::Complete, 0, [](SettingsValues& v) { v.page.savePath = "/b"; }},
        ReadCase{"alignmentWords", "ali0TRUE\r\nali2true\r\n", Apply, Status::Complete, 0,
                 [](SettingsValues& v) { v.page.tableAlign = "right"; }},
        ReadCase{"alignmentFalseClearsOnlyItself", "ali1False\r\n", Apply, Status::Complete, 0,
                 [](SettingsValues& v) { v.page.tableAlign = ""; }},
        ReadCase{"alignmentNumbers", "ali00\r\nali2-1\r\nali00.0\r\n", Apply, Status::Complete, 0,
                 [](SettingsValues& v) { v.page.tableAlign = "right"; }},
        ReadCase{"alignmentNotBoolean", "ali0#FF0000\r\nlist/x\r\n", Apply, Status::BadAlignment, 1,
                 [](auto&) {}},
        ReadCase{"styleAndStartTimes", "stylmodern\r\nstrtTrue\r\n", Skip, Status::Complete, 0,
                 [](SettingsValues& v) {
                   // These lines are read even under Skip, which affects only the rgb lines.
                   v.page.style = PageStyle::Modern;
                   v.page.startTimes = true;
                 }},
        ReadCase{"laterStyleWins", "stylmodern\r\nstylclassic\r\nstrt0\r\n", Apply,
                 Status::Complete, 0, [](auto&) {}},
        ReadCase{"styleNamesAreExact", "list/a\r\nstylModern\r\n", Apply, Status::BadStyle, 2,
                 [](SettingsValues& v) { v.page.listPath = "/a"; }},
        ReadCase{"startTimesNotBoolean", "strtyes\r\n", Skip, Status::BadFlag, 1, [](auto&) {}},
        ReadCase{"tagsChosen", "tagsTrue\r\n", Skip, Status::Complete, 0,
                 [](SettingsValues& v) { v.page.tags = true; }},
        ReadCase{"tagsNotBoolean", "tagson\r\n", Skip, Status::BadFlag, 1, [](auto&) {}},
        ReadCase{"links", "linkTrue\r\n", Skip, Status::Complete, 0,
                 [](SettingsValues& v) { v.page.links = true; }},
        ReadCase{"linksNotBoolean", "linkon\r\n", Skip, Status::BadFlag, 1, [](auto&) {}},
        ReadCase{"emptyLineStops", "list/a\r\n\r\nsave/b\r\n", Apply, Status::ShortLine, 2,
                 [](SettingsValues& v) { v.page.listPath = "/a"; }},
        ReadCase{"shortLineStops", "back1\r\nab\r\ntext2\r\n", Skip, Status::ShortLine, 2,
                 [](SettingsValues& v) { v.page.bgColor = "1"; }},
        ReadCase{"twoLineEndsAtEndAddALine", "list/a\r\n\r\n", Apply, Status::ShortLine, 2,
                 [](SettingsValues& v) { v.page.listPath = "/a"; }},
        ReadCase{"emptyFile", "", Apply, Status::Empty, 0, [](auto&) {}}),
    caseName);

// An open failure quotes the path followed by the system's error text; a bad line names the file
// and its line number.
TEST(SettingsReaderTest, MessagesNameFileAndLine) {
  TempFolder folder;
  FakePlatform platform;
  SettingsValues values;
  const std::string path = folder.file("Quillora.cfg");
  SettingsReadResult missing = readSettings(platform, path, values, SwatchLines::Skip);
  EXPECT_EQ(missing.status, SettingsReadStatus::CannotOpen);
  EXPECT_EQ(missing.message, "cannot open \"" + path + "\": No such file or directory");

  writeFile(path, "list/a\r\nx\r\n");
  SettingsReadResult shortLine = readSettings(platform, path, values, SwatchLines::Skip);
  EXPECT_EQ(shortLine.message,
            "\"" + path + "\", line 2: a line must start with a four-character key");
}

TEST(SettingsReaderTest, ReadFailureIsReported) {
  TempFolder folder;
  FakePlatform platform;
  const std::string path = folder.file("Quillora.cfg");
  writeFile(path, settingsText(chosenValues()));
  // readFailsAfter of 0 makes the first read fail, so the file opens but nothing can be read from
  // it.
  platform.faults.readFailsAfter = 0;
  SettingsValues values;
  SettingsReadResult result = readSettings(platform, path, values, SwatchLines::Apply);
  EXPECT_EQ(result.status, SettingsReadStatus::ReadFailed);
  EXPECT_EQ(result.message, "cannot read \"" + path + "\": Input/output error");
}

}  // namespace
}  // namespace quillora
