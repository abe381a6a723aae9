// The modern page: its text as valid UTF-8, its rows and totals, the colours
// its style sheet takes, and the run that writes it in two passes.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CompileFixture.h"
#include "compiler/CompilePage.h"
#include "compiler/PlaylistTotals.h"
#include "compiler/pages/ModernPageWriter.h"
#include "compiler/pages/PageLinks.h"
#include "compiler/pages/TrackRows.h"
#include "compiler/text/PageText.h"
#include "compiler/text/TrackLength.h"
#include "support/MemoryPlatform.h"
#include "support/MemoryStreams.h"
#include "support/ModernPageCheck.h"
#include "support/NamedCase.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// One pageText case: the raw playlist bytes and the exact bytes the page must carry for them,
// after the leading name string that caseName turns into the test's name.
struct TextCase : NamedCase {
  // The text as a playlist may hold it, valid UTF-8 or not.
  std::string bytes;
  // The expected page bytes: valid UTF-8, with the HTML specials written as entities.
  std::string page;
};

// Each TextCase below runs through both tests of this suite.
class PageTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PageTextTest, IsValidUtf8AndEscaped) {
  // The whole text, converted in one call, must give the expected bytes exactly.
  EXPECT_EQ(pageText(GetParam().bytes), GetParam().page);
}

// Plain bytes go eight at a time: the same text converts the same at every
// place of such a word, with plain bytes before and after it.
TEST_P(PageTextTest, SameAtEveryPlaceOfAWord) {
  // Eight plain bytes follow the case, so a sequence cut short at the case's end meets plain bytes
  // instead of the end of input and must still convert the same.
  const std::string after = "12345678";
  // lead runs 0 to 7, so the case's first byte lands at each offset of an eight-byte word; for
  // example, lead 3 puts it at offset 3.
  for (std::size_t lead = 0; lead < 8; ++lead) {
    const std::string before(lead, 'x');
    // The 'x' padding and the digits must pass through unchanged, so only the case's own bytes may
    // differ from the one-piece result.
    EXPECT_EQ(pageText(before + GetParam().bytes + after), before + GetParam().page + after)
        << lead << " plain bytes before";
  }
}

// The three bytes that each rejected character turns into, as the expectations below write them.
const std::string kReplacement = "\xEF\xBF\xBD";

// A case's name comes from its first string through caseName, so a failing text is reported by
// that name.
INSTANTIATE_TEST_SUITE_P(
    Texts, PageTextTest,
    ::testing::Values(
        TextCase{"plain", "Artist - Song", "Artist - Song"},
        TextCase{"specials", "a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e'f"},
        TextCase{"validUtf8", "Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\xB5",
                 "Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\xB5"},
        // Windows-1252: e acute, curly quotes, the euro sign, a dash.
        TextCase{"windows1252", "Caf\xE9 \x93Hi\x94 \x80 \x96",
                 "Caf\xC3\xA9 \xE2\x80\x9CHi\xE2\x80\x9D \xE2\x82\xAC \xE2\x80\x93"},
        // A byte of a sequence cut short is a Windows-1252 character of its own.
        TextCase{"cutShort", "x\xE2\x82", "x\xC3\xA2\xE2\x80\x9A"},
        TextCase{"cutAtEnd", "\xF0\x9F\x8E", "\xC3\xB0\xC5\xB8\xC5\xBD"},
        TextCase{"overlong", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        TextCase{"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        TextCase{"pastUnicode", "\xF4\x90\x80\x80",
                 "\xC3\xB4" + kReplacement + "\xE2\x82\xAC\xE2\x82\xAC"},
        TextCase{"undefinedIn1252", "\x81\x8D\x8F\x90\x9D",
                 kReplacement + kReplacement + kReplacement + kReplacement + kReplacement},
        TextCase{"controls",
                 std::string("a\x01"
                             "b\tc\x7F"
                             "d\0e",
                             9),
                 "a" + kReplacement + "b\tc" + kReplacement + "d" + kReplacement + "e"},
        TextCase{"c1AsUtf8", "\xC2\x85", kReplacement},
        TextCase{"noncharacters", "\xEF\xBF\xBE\xEF\xB7\x90\xF0\x9F\xBF\xBF",
                 kReplacement + kReplacement + kReplacement}),
    caseName);

// Random texts built from the atoms are streamed through writePageText and compared with the
// one-call pageText, and the page text must unescape to clean UTF-8.
TEST(PageTextTest, WrittenInPiecesEqualsTheWholeAndIsClean) {
  // Long texts go into the page in pieces: sequences, specials and stray
  // bytes right at the pieces' edges must come out the same.
  const std::vector<std::string> atoms{
      "a",    "&",    "\"",   "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x8E\xB5",
      "\xE9", "\x93", "\x01", "\xE2\x82"};
  // A fixed seed of 7 builds the same 300 texts on every run, so a failure repeats.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    // Targets run from 0 to 11999 bytes; a target of 0 leaves the text empty, and the last atom
    // can carry a text up to three bytes past its target.
    const std::size_t target = random() % 12000;
    while (text.size() < target) text += atoms[random() % atoms.size()];
    // Each text is written twice, through a one-byte buffer and a 64 KiB buffer, and both runs
    // must give pageText's bytes.
    for (std::size_t bufferSize : {1, 64 * 1024}) {
      StringSink sink;
      LineWriter out(sink, bufferSize);
      writePageText(out, text);
      // The sink is read only after commit.
      out.commit();
      // The streamed bytes must equal the one-call conversion, byte for byte. The message gives
      // the text's length, since the text itself may be long.
      ASSERT_EQ(sink.bytes, pageText(text)) << "text of " << text.size() << " bytes";
    }
    std::string plain;
    // Both checks must hold: unescaped turns the page text back into plain text, and cleanUtf8
    // judges that text.
    ASSERT_TRUE(check::unescaped(pageText(text), plain) && check::cleanUtf8(plain));
  }
}

// What a RowSink is told, as text: "title=length" per row, and "@location"
// for each location.
class RecordedRows : public RowSink {
 public:
  // Playlist titles are kept apart from the rows, one entry per call.
  void playlistTitle(std::string_view title) override { names.emplace_back(title); }
  // A row starts as "title=". The '=' marks where the title ends, so later pieces go before it and
  // the length goes after it.
  void openRow(std::string_view title) override { rows.push_back(std::string(title) + "="); }
  void moreTitle(std::string_view piece) override {
    // Each piece goes just before the trailing '=', so "ab=" plus "c" gives "abc=". This holds
    // only while the row still ends in '=', that is, between openRow and closeRow.
    rows.back().insert(rows.back().size() - 1, piece);
  }
  // The length follows as a decimal number, unknown ones included, so "a=" closes as "a=5" or
  // "a=-1".
  void closeRow(std::int64_t seconds) override { rows.back() += std::to_string(seconds); }
  void rowLocation(std::string_view location) override {
    // The location is appended wherever the row stands. A location reported before the length
    // therefore lands between '=' and the number, as in "b=@b.mp3-1".
    rows.back() += "@" + std::string(location);
  }
  // names holds the playlist titles; rows holds one string per opened row, in order.
  std::vector<std::string> names, rows;
};

// Reports: "Ttitle" begins a track, "L5" a length, "U" an unknown length,
// "@x" a location.
struct RowsCase : NamedCase {
  // The reports are fed to TrackRows in this order, in the letter code described above.
  std::vector<std::string> reports;
  // The rows RecordedRows must hold after finish.
  std::vector<std::string> rows;
};

class TrackRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(TrackRowsTest, PairsLengthsWithTheirTracks) {
  RecordedRows recorded;
  TrackRows rows(recorded);
  for (const std::string& report : GetParam().reports) {
    // A 'T' report begins a track with the rest of the string as its title; every track gets 1 as
    // the second argument.
    if (report[0] == 'T') rows.beginTrack(report.substr(1), 1);
    // stoll reads "L61" as 61.
    if (report[0] == 'L') rows.trackLength(std::stoll(report.substr(1)));
    // A 'U' report passes kUnknownLength; the expected rows show it reaching closeRow as -1.
    if (report[0] == 'U') rows.trackLength(kUnknownLength);
    if (report[0] == '@') rows.trackLocation(report.substr(1));
  }
  // finish closes the row that is still open, so a last title without a length still yields a row,
  // as "c=-1" does in titleWithoutLength.
  rows.finish();
  EXPECT_EQ(recorded.rows, GetParam().rows);
}

// A length can come before its title and wait for the next track. A track's own length beats a
// waiting one, as in L5, Ta, L7 giving "a=7". A length that no track takes by finish is dropped.
INSTANTIATE_TEST_SUITE_P(
    Reports, TrackRowsTest,
    ::testing::Values(
        RowsCase{"titleThenLength", {"Ta", "L5", "Tb", "U"}, {"a=5", "b=-1"}},
        // PLS keys in any order: Length1 before Title1.
        RowsCase{"lengthBeforeItsTitle", {"L5", "Ta", "Tb", "L61"}, {"a=5", "b=61"}},
        RowsCase{"ownLengthWinsOverAWaitingOne", {"L5", "Ta", "L7"}, {"a=7"}},
        RowsCase{"titleWithoutLength", {"Ta", "Tb", "L2", "Tc"}, {"a=-1", "b=2", "c=-1"}},
        RowsCase{"lengthWithoutTrackIsLeftOut", {"Ta", "L1", "L9"}, {"a=1"}},
        RowsCase{"secondLengthGoesToTheNextTrack", {"Ta", "L1", "L9", "Tb"}, {"a=1", "b=9"}},
        // An M3U media line comes after the length that closed its row.
        RowsCase{"locationAfterTheLength",
                 {"Ta", "L5", "@a.mp3", "Tb", "@b.mp3", "U"},
                 {"a=5@a.mp3", "b=@b.mp3-1"}},
        RowsCase{"locationBeforeAnyTrackIsLeftOut", {"@x.mp3", "Ta", "L1"}, {"a=1"}},
        RowsCase{"nothing", {}, {}}),
    caseName);

struct MediaLinkCase : NamedCase {
  // The location as the playlist writes it.
  std::string location;
  // The playlist's path, whose folder a relative location is read from.
  std::string listPath;
  // The page's path, whose folder the link must point from.
  std::string savePath;
  std::optional<std::string> link;  // none: not linked
};

class MediaLinkTest : public ::testing::TestWithParam<MediaLinkCase> {};

TEST_P(MediaLinkTest, LinksAddressesAndRelativePathsOnly) {
  const MediaLinkCase& c = GetParam();
  // mediaLink's optional result is compared whole, so "not linked" must come back as nullopt.
  EXPECT_EQ(mediaLink(c.location, c.listPath, c.savePath), c.link);
}

// Relative paths are moved from the playlist's folder to the page's folder and percent-encoded;
// for example, "a.mp3" in /m/list.m3u seen from /m/pages/list.html becomes "../a.mp3". http and
// https addresses pass with only unsafe bytes encoded. Absolute paths, drives, shares, home paths,
// file: and other schemes are not linked, and neither is a location when only one of the two paths
// is relative.
INSTANTIATE_TEST_SUITE_P(
    Locations, MediaLinkTest,
    ::testing::Values(
        MediaLinkCase{"besideThePlaylist", "music/01 Song.mp3", "/home/u/list.m3u",
                      "/home/u/list.html", "music/01%20Song.mp3"},
        MediaLinkCase{"pageInAnotherFolder", "music/a b.mp3", "/home/u/lists/list.m3u",
                      "/var/www/list.html", "../../home/u/lists/music/a%20b.mp3"},
        MediaLinkCase{"pageInASubFolder", "a.mp3", "/m/list.m3u", "/m/pages/list.html", "../a.mp3"},
        MediaLinkCase{"upFromThePlaylist", "../shared/./a.mp3", "/m/lists/l.m3u", "/m/l.html",
                      "shared/a.mp3"},
        MediaLinkCase{"windowsSeparators", "Music\\Band\\a.mp3", "/m/l.m3u", "/m/l.html",
                      "Music/Band/a.mp3"},
        MediaLinkCase{"bytesOfNoPath", "a#1?\"<>.mp3", "/m/l.m3u", "/m/l.html",
                      "a%231%3F%22%3C%3E.mp3"},
        MediaLinkCase{"utf8Name", "caf\xC3\xA9.mp3", "/m/l.m3u", "/m/l.html", "caf%C3%A9.mp3"},
        MediaLinkCase{"xspfAddressDecodedOnce", "music/01%20Song%23.mp3", "/m/l.xspf", "/m/l.html",
                      "music/01%20Song%23.mp3"},
        MediaLinkCase{"m3uPercentIsAName", "100%25.mp3", "/m/l.m3u", "/m/l.html", "100%2525.mp3"},
        MediaLinkCase{"bothRelative", "a.mp3", "lists/l.m3u", "out/l.html", "../lists/a.mp3"},
        MediaLinkCase{"oneRelativeOneAbsolute", "a.mp3", "l.m3u", "/out/l.html", std::nullopt},
        MediaLinkCase{"http", "http://radio.example.org/a b?x=1&y=2", "/m/l.m3u", "/o/l.html",
                      "http://radio.example.org/a%20b?x=1&y=2"},
        MediaLinkCase{"httpsAnyCase", "HTTPS://example.org/%41\"", "l.m3u", "/o/l.html",
                      "HTTPS://example.org/%41%22"},
        MediaLinkCase{"absolutePath", "/music/a.mp3", "/m/l.m3u", "/m/l.html", std::nullopt},
        MediaLinkCase{"drive", "C:\\Music\\a.mp3", "/m/l.m3u", "/m/l.html", std::nullopt},
        MediaLinkCase{"driveRelative", "C:a.mp3", "/m/l.m3u", "/m/l.html", std::nullopt},
        MediaLinkCase{"networkShare", "\\\\server\\share\\a.mp3", "/m/l.m3u", "/m/l.html",
                      std::nullopt},
        MediaLinkCase{"home", "~/a.mp3", "/m/l.m3u", "/m/l.html", std::nullopt},
        MediaLinkCase{"fileAddress", "file:///music/a.mp3", "/m/l.m3u", "/m/l.html", std::nullopt},
        MediaLinkCase{"otherScheme", "rtsp://example.org/a", "/m/l.m3u", "/m/l.html", std::nullopt},
        MediaLinkCase{"script", "javascript:alert(1)", "/m/l.m3u", "/m/l.html", std::nullopt},
        MediaLinkCase{"folderItself", "sub/..", "/m/l.m3u", "/m/l.html", std::nullopt}),
    caseName);

struct TotalsCase : NamedCase {
  // Each number is one track's length in seconds; -1 is an unknown length.
  std::vector<std::int64_t> lengths;
  // The full sentence totalsText must return.
  std::string text;
};

class TotalsTextTest : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(TotalsTextTest, SaysWhatTheTracksAddUpTo) {
  PlaylistTotals totals;
  for (std::int64_t seconds : GetParam().lengths) {
    // Each length becomes one row with an empty title, opened and then closed, as a playlist
    // reader would report it.
    totals.openRow("");
    totals.closeRow(seconds);
  }
  // Lengths of 3000 and 725 add up to 3725 s, which is 1:02:05. Below an hour the text is m:ss,
  // for example 245 s is 4:05.
  EXPECT_EQ(totalsText(totals), GetParam().text);
}

// The largest int64. kMost seconds is 2562047788015215 hours plus 1807 s, that is 30:07, which
// tooLong expects once adding 1 more second stops at this value.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

// 1234 one-second tracks make 1234 s, which is 20:34, and the count is grouped as "1,234". Unknown
// lengths add nothing, but they make the total "at least" and are counted.
INSTANTIATE_TEST_SUITE_P(
    Totals, TotalsTextTest,
    ::testing::Values(
        TotalsCase{"none", {}, "0 tracks, total length 0:00"},
        TotalsCase{"one", {245}, "1 track, total length 4:05"},
        TotalsCase{"hours", {3000, 725}, "2 tracks, total length 1:02:05"},
        TotalsCase{
            "oneUnknown", {245, -1}, "2 tracks, total length at least 4:05 (1 length unknown)"},
        TotalsCase{
            "allUnknown", {-1, -1}, "2 tracks, total length at least 0:00 (2 lengths unknown)"},
        TotalsCase{"grouped", std::vector<std::int64_t>(1234, 1),
                   "1,234 tracks, total length 20:34"},
        // Past the largest number of seconds the sum stops there: a lower bound.
        TotalsCase{
            "tooLong", {kMost, 1}, "2 tracks, total length at least 2562047788015215:30:07"}),
    caseName);

TEST(PlaylistNameTest, ThePlaylistsOwnElseItsFileName) {
  PlaylistTotals titled;
  // A title of spaces alone is passed over. The first real title then holds, and the later one
  // does not replace it.
  titled.playlistTitle("  ");
  titled.playlistTitle("Road Trip");
  titled.playlistTitle("Later Name");
  EXPECT_EQ(playlistName(titled, "/music/list.m3u"), "Road Trip");
  // Without a title, the name is the file name with its last extension removed: "a.b.pls" gives
  // "a.b". A name with no extension, or one that only begins with a dot, is kept whole.
  const PlaylistTotals untitled;
  EXPECT_EQ(playlistName(untitled, "/music/Summer 2024.m3u8"), "Summer 2024");
  EXPECT_EQ(playlistName(untitled, "/music/no-extension"), "no-extension");
  EXPECT_EQ(playlistName(untitled, "/music/.hidden"), ".hidden");
  EXPECT_EQ(playlistName(untitled, "a.b.pls"), "a.b");
}

// The shared compile fixture, with the modern page style set for every test that uses it.
class ModernCompile : public CompileFixture {
 public:
  ModernCompile() { settings.style = PageStyle::Modern; }
};

struct ColorCase : NamedCase {
  // A pointer to the PageSettings colour the case sets, so one test body can reach each colour
  // field.
  std::string PageSettings::*field;
  // The value given to that colour.
  std::string value;
  // The message names the setting by its label; for example, bgColor shows as "Background".
  std::string failure;  // empty: the page is made
};

class StyleSheetColorTest : public ModernCompile,
                            public ::testing::WithParamInterface<ColorCase> {};

TEST_P(StyleSheetColorTest, TakesPlainColoursOnly) {
  // An old page is written first, so a refused colour can be seen to leave it in place.
  writeFile(settings.savePath, "old page");
  // Sets the chosen member through the pointer to member.
  settings.*GetParam().field = GetParam().value;
  const CompileOutcome outcome = compile("#EXTINF:5,x\n");
  // failure is the compile's error text and must equal the case's, empty included.
  EXPECT_EQ(failure, GetParam().failure);
  if (GetParam().failure.empty()) {
    ASSERT_EQ(outcome, CompileOutcome::Finished);
    // A page made with the accepted colour must still pass the modern page check for these
    // settings.
    const check::ModernPageCheck result = check::checkModernPage(page(), settings);
    EXPECT_TRUE(result.ok()) << result.error;
  } else {
    EXPECT_EQ(outcome, CompileOutcome::Failed);
    // A refused colour fails the run before the old page is replaced.
    EXPECT_EQ(page(), "old page");
  }
}

// Short hex, hex with alpha and a plain name pass. A value that could close the rule or the style
// element, a function, five hex digits and an empty value each fail.
INSTANTIATE_TEST_SUITE_P(
    Colors, StyleSheetColorTest,
    ::testing::Values(
        ColorCase{"shortHex", &PageSettings::bgColor, "#abc", ""},
        ColorCase{"hexWithAlpha", &PageSettings::tableColor, "#A1B2C3D4", ""},
        ColorCase{"name", &PageSettings::textColor, "navy", ""},
        ColorCase{"breaksOut", &PageSettings::bgColor, "red}body{display:none",
                  "the Background colour \"red}body{display:none\" cannot go into the modern "
                  "page: write it as #RRGGBB"},
        ColorCase{"endsTheStyle", &PageSettings::hltextColor, "</style><script>",
                  "the Highlight Text colour \"</style><script>\" cannot go into the modern "
                  "page: write it as #RRGGBB"},
        ColorCase{"function", &PageSettings::tableColor, "rgb(1,2,3)",
                  "the Table BG colour \"rgb(1,2,3)\" cannot go into the modern page: write it "
                  "as #RRGGBB"},
        ColorCase{"fiveDigits", &PageSettings::hlColor, "#12345",
                  "the Highlight BG colour \"#12345\" cannot go into the modern page: write it "
                  "as #RRGGBB"},
        ColorCase{"empty", &PageSettings::textColor, "",
                  "the Text colour \"\" cannot go into the modern page: write it as #RRGGBB"}),
    caseName);

TEST_F(ModernCompile, TheSamePageForBothPrograms) {
  // The credit line stands in the page's flow: the programs' footer styles,
  // which place the classic page's credit box, change nothing here.
  ASSERT_EQ(compile("#EXTINF:5,x\n"), CompileOutcome::Finished);
  // The page made with the fixture's own footer style.
  const std::string quillora = page();
  // The same settings compiled again with the other program's footer style must give the same
  // bytes.
  ASSERT_EQ(compilePage(settings, kBriskoFooterStyle, platform).outcome, CompileOutcome::Finished);
  EXPECT_EQ(page(), quillora);
  // Neither footer style's text may appear anywhere in the modern page.
  EXPECT_EQ(quillora.find(kQuilloraFooterStyle), std::string::npos);
  EXPECT_EQ(quillora.find(kBriskoFooterStyle), std::string::npos);
}

TEST(ModernRun, APlaylistThatChangesBetweenThePassesFailsAndKeepsThePage) {
  MemoryPlatform platform;
  PageSettings settings = check::coloredSettings();
  settings.style = PageStyle::Modern;
  settings.listPath = "/memory/list.m3u";
  settings.savePath = "/memory/page.html";
  // The old page the failed run must leave untouched.
  platform.files[settings.savePath] = "old page";
  // Each opening finds one more track, as if the playlist were being written.
  int openings = 0;
  // generated builds a fresh source at each opening: one track the first time, two the second. The
  // counting pass and the writing pass therefore read different playlists.
  platform.generated[settings.listPath] = [&openings] {
    std::string playlist;
    for (int i = 0; i <= openings; ++i) playlist += "#EXTINF:5,x\n";
    ++openings;
    return std::make_unique<MemorySource>(playlist);
  };
  const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
  EXPECT_EQ(result.outcome, CompileOutcome::Failed);
  EXPECT_EQ(result.error,
            "the playlist changed while its page was written; compile again to see it whole");
  // The old page is unchanged, and no commit was recorded.
  EXPECT_EQ(platform.files[settings.savePath], "old page");
  EXPECT_TRUE(platform.commits.empty());
  // Every handle the run opened is closed again, on this failing path too.
  EXPECT_EQ(platform.openHandles(), 0);
}

TEST_F(ModernCompile, ABrokenLineFailsBeforeThePageIsOpened) {
  // The counting pass meets the line first: the old page is not even opened.
  writeFile(settings.savePath, "old page");
  // The second line's length is not a number.
  EXPECT_EQ(compile("#EXTINF:1,a\n#EXTINF:x,b\n"), CompileOutcome::Failed);
  EXPECT_EQ(failure, "playlist line 2: the length \"x\" is not a number");
  EXPECT_EQ(page(), "old page");
  // The folder holds only the playlist and the old page, so the failed run left no other file
  // behind.
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"list.m3u", "page.html"}));
}

TEST_F(ModernCompile, AWrongTypeTouchesNoFile) {
  // A save path ending in .txt makes the compile return WrongType.
  settings.savePath = folder.file("page.txt");
  writeFile(settings.savePath, "old page");
  EXPECT_EQ(compile("#EXTINF:5,x\n"), CompileOutcome::WrongType);
  EXPECT_EQ(page(), "old page");
  // No page or other file was added to the folder.
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"list.m3u", "page.txt"}));
}

TEST(ModernRun, LinksEachTitleToItsMediaWithAPlayerOnlyWhenChosen) {
  MemoryPlatform platform;
  PageSettings settings = check::coloredSettings();
  settings.style = PageStyle::Modern;
  settings.listPath = "/memory/lists/list.m3u";
  settings.savePath = "/memory/site/list.html";
  // Five entries: a relative file whose name holds a space and '&', an http address, an absolute
  // path, a bare location with no #EXTINF, and a last track with no location.
  platform.files[settings.listPath] =
      "#EXTM3U\n"
      "#EXTINF:5,One\nmusic/one & only.mp3\n"
      "#EXTINF:6,Radio\nhttp://radio.example.org/live?a=1&b=2\n"
      "#EXTINF:7,Three\n/abs/three.mp3\n"
      "four.mp3\n"
      "#EXTINF:8,Five\n";
  // The same page is made once with links off and once with links on.
  for (const bool links : {false, true}) {
    SCOPED_TRACE(links ? "links" : "no links");
    settings.links = links;
    ASSERT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
              CompileOutcome::Finished);
    // A reference into files, read after each compile has replaced the page.
    const std::string& page = platform.files[settings.savePath];
    const check::ModernPageCheck result = check::checkModernPage(page, settings);
    ASSERT_TRUE(result.ok()) << result.error;
    std::vector<std::string> rows;
    for (const check::ModernRow& row : result.rows) rows.push_back(row.title + " -> " + row.link);
    // With links on, the relative path moves from lists to site with its space and '&'
    // percent-encoded, and the address passes as written. The absolute path and the track without
    // a location get no link. The bare "four.mp3" becomes a row titled "four".
    const std::vector<std::string> linked{"One -> ../lists/music/one%20%26%20only.mp3",
                                          "Radio -> http://radio.example.org/live?a=1&b=2",
                                          "Three -> ", "four -> ../lists/four.mp3", "Five -> "};
    const std::vector<std::string> plain{"One -> ", "Radio -> ", "Three -> ", "four -> ",
                                         "Five -> "};
    EXPECT_EQ(rows, links ? linked : plain);
    // The page holds an audio element exactly when links are chosen.
    EXPECT_EQ(page.find("<audio") != std::string::npos, links);
  }
}

// A PLS pairs FileN with TitleN by their number, in either order; a title
// too long to hold keeps its row, without a link.
TEST(ModernRun, LinksPlsTracksByTheirNumbersAndLongTitlesStream) {
  MemoryPlatform platform;
  PageSettings settings = check::coloredSettings();
  settings.style = PageStyle::Modern;
  settings.links = true;
  settings.listPath = "/memory/lists/list.pls";
  settings.savePath = "/memory/lists/list.html";
  // A 3 MiB title, too long to hold at once: its row must keep the whole title, with an empty
  // link.
  const std::string longTitle(3 * 1024 * 1024, 'x');
  // Entry 2 gives its Title before its File, so pairing must go by number and not by order.
  platform.files[settings.listPath] =
      "[playlist]\nFile1=one.mp3\nTitle1=One\nLength1=5\n"
      "Title2=Two\nFile2=two.mp3\nLength2=6\n"
      "File3=three.mp3\nTitle3=" +
      longTitle + "\nLength3=7\nNumberOfEntries=3\n";
  ASSERT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::Finished);
  const check::ModernPageCheck result =
      check::checkModernPage(platform.files[settings.savePath], settings);
  ASSERT_TRUE(result.ok()) << result.error;
  std::vector<std::string> rows;
  for (const check::ModernRow& row : result.rows) rows.push_back(row.title + " -> " + row.link);
  // File3 is given, yet the long title's row carries no link.
  EXPECT_EQ(rows,
            (std::vector<std::string>{"One -> one.mp3", "Two -> two.mp3", longTitle + " -> "}));
}

TEST_F(ModernCompile, StartTimesStopAtTheFirstUnknownLength) {
  settings.startTimes = true;
  // Lengths of 245 s, 3600 s, unknown and 10 s.
  ASSERT_EQ(compile("#EXTINF:245,a\n#EXTINF:3600,b\n#EXTINF:-1,c\n#EXTINF:10,d\n"),
            CompileOutcome::Finished);
  const check::ModernPageCheck result = check::checkModernPage(page(), settings);
  ASSERT_TRUE(result.ok()) << result.error;
  std::vector<std::string> starts;
  // Starts are 0; then 245 s, which is 4:05; then 3845 s, which is 1:04:05; then none for d, since
  // c's length is unknown.
  for (const check::ModernRow& row : result.rows) starts.push_back(row.start);
  // The stream's own start is known; only the times after it are not.
  EXPECT_EQ(starts, (std::vector<std::string>{"0:00", "4:05", "1:04:05", ""}));
  // The known lengths add up to 245+3600+10 = 3855 s, which is 1:04:15. Because one length is
  // unknown, the total is "at least".
  EXPECT_EQ(result.caption, "4 tracks, total length at least 1:04:15 (1 length unknown)");
}

}  // namespace
}  // namespace quillora
