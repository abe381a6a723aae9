// The compile run: colour checks, file types, escaped settings and what is
// left on disk when a run fails. Whole pages are checked in KeptPageTest.
#include <gtest/gtest.h>

#include "support/NamedCase.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "CompileFixture.h"
#include "messages/RunMessages.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// Settings texts and a track title that carry quotes and tags must reach the page only as escaped
// text.
TEST_F(CompileFixture, EscapesHostileSettingsTexts) {
  settings.bgColor = "red\"><script>alert(1)</script>";
  settings.tableAlign = "left\" onmouseover=\"x";
  ASSERT_EQ(compile("#EXTINF:1,<img src=x onerror=alert(1)>\n"), CompileOutcome::Finished);
  const std::string bytes = page();
  // No raw tag from any of the three inputs survives.
  EXPECT_EQ(bytes.find("<script"), std::string::npos);
  EXPECT_EQ(bytes.find("<img"), std::string::npos);
  // The exact escaped forms: `"` becomes &quot;, `>` becomes &gt; and `<` becomes &lt;. The
  // escaped value stays inside its own attribute's quotes.
  EXPECT_NE(bytes.find("bgcolor=\"red&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""),
            std::string::npos);
  EXPECT_NE(bytes.find("align=\"left&quot; onmouseover=&quot;x\""), std::string::npos);
}

struct MissingColorCase : NamedCase {
  // Member pointer to the colour this case resets to its placeholder. It is also compared with the
  // field the run reports as missing.
  std::string PageSettings::*field;
  const char* placeholder;
  const char* message;
};

class MissingColorTest : public ::testing::TestWithParam<MissingColorCase> {};

TEST_P(MissingColorTest, NamesTheColourAndTouchesNoFile) {
  testing::TempFolder folder;
  FakePlatform platform;
  PageSettings settings = check::coloredSettings();
  settings.*GetParam().field = GetParam().placeholder;
  settings.listPath = folder.file("missing.m3u");  // a colour wins over a missing playlist
  settings.savePath = folder.file("page.html");
  // An old page proves the colour check fails before any file is touched.
  writeFile(settings.savePath, "old page");

  // Called without the NamedBy argument that CompileFixture passes.
  const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
  EXPECT_EQ(result.outcome, CompileOutcome::MissingColor);
  ASSERT_NE(result.missingColor, nullptr);
  EXPECT_EQ(result.missingColor->field, GetParam().field);
  // The box has the "Missing color!" title and the exclamation style, and its text is taken from
  // the case.
  EXPECT_EQ(quilloraRunBox(settings, result, platform),
            (BoxMessage{GetParam().message, "Missing color!", MessageStyle::Exclamation}));
  EXPECT_EQ(readFile(settings.savePath), "old page");
}

INSTANTIATE_TEST_SUITE_P(
    EachColour, MissingColorTest,
    ::testing::Values(MissingColorCase{"background", &PageSettings::bgColor, "Background",
                                       "Please enter a Background color!"},
                      MissingColorCase{"text", &PageSettings::textColor, "Text",
                                       "Please enter a Text color!"},
                      MissingColorCase{"highlight", &PageSettings::hlColor, "Highlight BG",
                                       "Please enter a Highlight color!"},
                      MissingColorCase{"highlightText", &PageSettings::hltextColor,
                                       "Highlight Text", "Please enter a Highlight Text color!"},
                      MissingColorCase{"table", &PageSettings::tableColor, "Table BG",
                                       "Please enter a Table color!"}),
    caseName);

// The colours are checked in the page's order, not the window's: the
// highlight before the table.
TEST(MissingColorOrder, OnlyTheFirstMissingColourIsNamed) {
  FakePlatform platform;
  // A default PageSettings leaves every colour at its placeholder. Only the background, checked
  // first, is named.
  PageSettings settings;  // every colour at its placeholder
  const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
  EXPECT_EQ(result.outcome, CompileOutcome::MissingColor);
  EXPECT_EQ(quilloraRunBox(settings, result, platform).text, "Please enter a Background color!");

  settings = check::coloredSettings();
  // Both are missing; the page's order checks the highlight before the table, so hlColor is
  // reported.
  settings.tableColor = "Table BG";
  settings.hlColor = "Highlight BG";
  EXPECT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).missingColor->field,
            &PageSettings::hlColor);
}

TEST_F(CompileFixture, PlaceholderInOtherCaseIsAChosenColour) {
  // Placeholders are compared with case, so "background" is a chosen colour. It is written into
  // the page as it stands.
  settings.bgColor = "background";
  EXPECT_EQ(compile(""), CompileOutcome::Finished);
  // The bgcolor attribute appears on the page's first line.
  EXPECT_NE(pageLines().at(0).find("bgcolor=\"background\""), std::string::npos);
}

// One track titled "One", of 5 seconds where the format can say so, in
// each format that is read.
std::string oneTrack(PlaylistType type) {
  // Durations are in milliseconds (5000) for xspf, wpl and b4s, and hh:mm:ss for asx. The cue
  // sheet gives no length.
  switch (type) {
    case PlaylistType::M3u:
      return "#EXTINF:5,One\n";
    case PlaylistType::Pls:
      return "Title1=One\nLength1=5\n";
    case PlaylistType::Xspf:
      return "<playlist><trackList><track><title>One</title><duration>5000</duration></track>"
             "</trackList></playlist>";
    case PlaylistType::Wpl:
      return "<smil><body><seq><media trackTitle=\"One\" duration=\"5000\"/></seq></body></smil>";
    case PlaylistType::Asx:
      return "<asx><entry><title>One</title><duration value=\"00:00:05\"/></entry></asx>";
    case PlaylistType::B4s:
      return "<WinampXML><playlist><entry><Name>One</Name><Length>5000</Length></entry>"
             "</playlist></WinampXML>";
    case PlaylistType::Cue:
      return "FILE a.wav WAVE\nTRACK 01 AUDIO\nTITLE \"One\"\nINDEX 01 00:00:00\n";
    case PlaylistType::Unknown:
      break;
  }
  // Unknown types fall back to the m3u text, so a name of an unread type still gets content that
  // could be read.
  return "#EXTINF:5,One\n";
}

// Both reason fields default to empty, which means the pair of names must be accepted.
struct TypeCase : NamedCase {
  const char* listName;  // "" for an empty path
  const char* pageName;  // "" for an empty path
  // The "Wrong File Type!" box and the cause the run returns ("<folder>" for
  // the folder); none when both types are right.
  std::string wrongType = {};
  std::string cause = {};
};

class FileTypeTest : public CompileFixture, public ::testing::WithParamInterface<TypeCase> {};

// A right type is read by its reader; a wrong one shows its box and touches
// no file, even a missing playlist: the last good page stays.
TEST_P(FileTypeTest, ChoosesReaderOrRefusesBeforeOpeningAnything) {
  const std::string listName = GetParam().listName;
  // An empty name in the case stands for an empty path, not a file in the folder.
  settings.listPath = listName.empty() ? "" : folder.file(listName);
  settings.savePath = *GetParam().pageName == '\0' ? "" : folder.file(GetParam().pageName);
  // Each playlist holds one track written in the format of its own name's type.
  if (!listName.empty()) writeFile(settings.listPath, oneTrack(playlistTypeOf(listName)));
  if (!settings.savePath.empty()) writeFile(settings.savePath, "old page");
  // Taken after the files are written. On refusal the folder must be exactly as it was, with
  // nothing created, changed or removed.
  const auto before = snapshot(folder.path().string());

  const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);

  if (GetParam().wrongType.empty()) {
    ASSERT_EQ(result.outcome, CompileOutcome::Finished) << result.error;
    EXPECT_EQ(quilloraRunBox(settings, result, platform).text, "Done!");
    // rows() reads the page back through the independent check and fails the test on a malformed
    // page.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].title, "One");
    EXPECT_EQ(result.totals.tracks(), 1u);
    return;
  }
  EXPECT_EQ(result.outcome, CompileOutcome::WrongType);
  EXPECT_EQ(quilloraRunBox(settings, result, platform),
            (BoxMessage{GetParam().wrongType, "Wrong File Type!", MessageStyle::Critical}));
  std::string cause = GetParam().cause;
  if (auto at = cause.find("<folder>"); at != std::string::npos) {
    cause.replace(at, 8, folder.path().string());
  }
  // The console line is prefixed with the playlist path even when the page is the refused one.
  EXPECT_EQ(consoleFailureLine(settings, result), settings.listPath + ": " + cause);
  EXPECT_EQ(snapshot(folder.path().string()), before);
}

const std::string kSourceType =
    "Source file MUST be a .m3u, .m3u8, .pls, .xspf, .wpl, .asx, .b4s or .cue file!";
const std::string kOutputType = "Output file MUST be a .html file!";

// The table expects "am3u" and "phtml" to be taken, and extensions to match whatever their case.
INSTANTIATE_TEST_SUITE_P(
    Read, FileTypeTest,
    ::testing::Values(
        TypeCase{"m3u", "a.m3u", "p.html"}, TypeCase{"m3u8", "a.m3u8", "p.html"},
        TypeCase{"pls", "a.pls", "p.html"}, TypeCase{"xspf", "a.xspf", "p.html"},
        TypeCase{"wpl", "a.wpl", "p.html"}, TypeCase{"asx", "a.asx", "p.html"},
        TypeCase{"b4s", "a.b4s", "p.html"}, TypeCase{"cue", "a.cue", "p.html"},
        TypeCase{"upperM3u", "MIX.M3U", "p.html"}, TypeCase{"upperM3u8", "a.M3U8", "p.html"},
        TypeCase{"upperPls", "a.PLS", "p.html"}, TypeCase{"mixedCaseXspf", "a.XsPf", "p.html"},
        TypeCase{"upperCue", "Album.CUE", "p.html"}, TypeCase{"noDot", "am3u", "phtml"},
        TypeCase{"htm", "a.m3u", "p.htm"}, TypeCase{"upperHtml", "a.m3u", "P.HTML"},
        TypeCase{"upperHtm", "a.m3u", "p.HTM"}),
    caseName);

// "a.m3u.bak" is refused, so only the last extension counts. "phtm" is refused because a page must
// end in html or in .htm with its dot. When both names are wrong, the playlist is reported.
INSTANTIATE_TEST_SUITE_P(
    Refused, FileTypeTest,
    ::testing::Values(TypeCase{"txt", "a.txt", "p.html", kSourceType,
                               "the playlist \"<folder>/a.txt\" is of no type that is read"},
                      TypeCase{"m3uWithMore", "a.m3u.bak", "p.html", kSourceType,
                               "the playlist \"<folder>/a.m3u.bak\" is of no type that is read"},
                      TypeCase{"otherPage", "a.m3u", "p.txt", kOutputType,
                               "the page \"<folder>/p.txt\" does not end in html or .htm"},
                      TypeCase{"htmWithoutDot", "a.m3u", "phtm", kOutputType,
                               "the page \"<folder>/phtm\" does not end in html or .htm"},
                      TypeCase{"bothWrongSourceFirst", "a.txt", "p.txt", kSourceType,
                               "the playlist \"<folder>/a.txt\" is of no type that is read"}),
    caseName);

// An empty path is nothing chosen yet, not a path of a wrong type: no
// file, and the reason says what is missing.
TEST_F(CompileFixture, AnEmptyPathIsNothingChosen) {
  writeFile(settings.savePath, "old page");
  // Clears one path per pass on a copy, so the fixture's settings keep both paths.
  for (const bool emptyPlaylist : {true, false}) {
    PageSettings chosen = settings;
    (emptyPlaylist ? chosen.listPath : chosen.savePath).clear();
    const CompileResult result = compilePage(chosen, kQuilloraFooterStyle, platform);
    EXPECT_EQ(result.outcome, CompileOutcome::Failed);
    EXPECT_EQ(result.failedAt,
              emptyPlaylist ? FailurePoint::NoPlaylistChosen : FailurePoint::NoPageChosen);
    // With the playlist path cleared, the prefix is empty and the line is ": no playlist is
    // chosen".
    EXPECT_EQ(
        consoleFailureLine(chosen, result),
        chosen.listPath + (emptyPlaylist ? ": no playlist is chosen" : ": no page is chosen"));
  }
  EXPECT_EQ(readFile(settings.savePath), "old page");
  // compile() is never called here, so only the old page exists; the playlist was never written.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"page.html"});
}

TEST_F(CompileFixture, AWrongTypeWinsOverAMissingPlaylist) {
  // missing.txt does not exist, but its type is refused first and the file is never opened.
  settings.listPath = folder.file("missing.txt");
  writeFile(settings.savePath, "old page");
  const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
  EXPECT_EQ(result.outcome, CompileOutcome::WrongType);
  EXPECT_EQ(result.wrongType, WrongTypePath::Playlist);
  EXPECT_EQ(quilloraRunBox(settings, result, platform).text, kSourceType);
  EXPECT_EQ(readFile(settings.savePath), "old page");
}

// A failed run: the reason returned, the old page intact and no temporary
// file left behind.
struct FailureCase : NamedCase {
  // Gets the whole fixture, so a case can change the settings, rewrite files or set platform
  // faults.
  std::function<void(CompileFixture&)> arrange;
  std::string reason;
};

class FailedRunTest : public CompileFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedRunTest, KeepsOldPageAndSaysWhy) {
  writeFile(folder.file("page.html"), "old page");
  writeFile(settings.listPath, "#EXTINF:1,fine\n");
  GetParam().arrange(*this);
  // Taken after `arrange`, so folders it creates are part of the baseline. Any extra entry left
  // after the run fails the test.
  const auto before = folder.entries();

  const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
  EXPECT_EQ(result.outcome, CompileOutcome::Failed);
  std::string reason = GetParam().reason;
  if (auto at = reason.find("<folder>"); at != std::string::npos) {
    reason.replace(at, 8, folder.path().string());
  }
  EXPECT_EQ(result.error, reason);
  EXPECT_EQ(readFile(folder.file("page.html")), "old page");
  EXPECT_EQ(folder.entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedRunTest,
    ::testing::Values(
        FailureCase{"missingPlaylist",
                    [](CompileFixture& f) { f.settings.listPath = f.folder.file("no.m3u"); },
                    "cannot open \"<folder>/no.m3u\": No such file or directory"},
        FailureCase{"playlistIsFolder",
                    [](CompileFixture& f) {
                      // A folder with a playlist extension passes the type check, then fails when
                      // it is opened.
                      std::filesystem::create_directory(f.folder.file("dir.m3u"));
                      f.settings.listPath = f.folder.file("dir.m3u");
                    },
                    "cannot open \"<folder>/dir.m3u\": Is a directory"},
        FailureCase{"pageFolderMissing",
                    [](CompileFixture& f) { f.settings.savePath = f.folder.file("no/p.html"); },
                    "cannot create \"<folder>/no/p.html\": No such file or directory"},
        FailureCase{"pageIsFolder",
                    [](CompileFixture& f) {
                      // A folder named as a page fails at the write stage, not the create stage,
                      // as the expected reason shows.
                      std::filesystem::create_directory(f.folder.file("dir.html"));
                      f.settings.savePath = f.folder.file("dir.html");
                    },
                    "cannot write \"<folder>/dir.html\": Is a directory"},
        FailureCase{"lineWithoutComma",
                    [](CompileFixture& f) {
                      writeFile(f.settings.listPath, "#EXTM3U\n#EXTINF:1,a\n#EXTINF:10\n");
                    },
                    "playlist line 3: the #EXTINF line has no comma before the title: "
                    "\"#EXTINF:10\""},
        FailureCase{"badLength",
                    [](CompileFixture& f) { writeFile(f.settings.listPath, "#EXTINF:abc,x\n"); },
                    "playlist line 1: the length \"abc\" is not a number"},
        FailureCase{"readFails",
                    [](CompileFixture& f) {
                      writeFile(f.settings.listPath, std::string(100000, '#') + "\n");
                      // The fake platform is made to fail reading this long one-line file, and the
                      // run reports an input/output error.
                      f.platform.faults.readFailsAfter = 70000;
                    },
                    "cannot read \"<folder>/list.m3u\": Input/output error"},
        FailureCase{"writeFails",
                    [](CompileFixture& f) {
                      // Fails at the write stage. The reason reports no space left on device.
                      f.platform.faults.write = {WriteFault::Stage::Write, 100};
                    },
                    "cannot write \"<folder>/page.html\": No space left on device"},
        FailureCase{
            "commitFails",
            [](CompileFixture& f) { f.platform.faults.write = {WriteFault::Stage::Rename}; },
            "cannot replace \"<folder>/page.html\": Read-only file system"}),
    caseName);

TEST_F(CompileFixture, ReplacesTheTargetOfALinkedPage) {
  writeFile(folder.file("real.html"), "old");
  // page.html is a relative link to real.html in the same folder.
  std::filesystem::create_symlink("real.html", folder.file("page.html"));
  ASSERT_EQ(compile("#EXTINF:1,x\n"), CompileOutcome::Finished);
  // The link itself stays, and the page is written through it into real.html.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.file("page.html")));
  // A page with one track has 13 CR LF lines.
  EXPECT_EQ(pageLines().size(), 13u);
  EXPECT_EQ(readFile(folder.file("real.html")), page());
}

TEST_F(CompileFixture, NewPageGetsOrdinaryPermissions) {
  // Sets a known mask for the new file and restores the previous mask after the compile.
  const mode_t mask = ::umask(022);
  ASSERT_EQ(compile(""), CompileOutcome::Finished);
  ::umask(mask);
  auto perms = std::filesystem::status(settings.savePath).permissions();
  // With mask 022, others must be able to read the new page.
  EXPECT_NE(perms & std::filesystem::perms::others_read, std::filesystem::perms::none);
}

}  // namespace
}  // namespace quillora
