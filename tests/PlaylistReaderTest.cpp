// What the M3U and PLS readers make of playlist lines, and what every reader
// makes of real playlists written by other programs.
#include <gtest/gtest.h>

#include "support/NamedCase.h"

#include <filesystem>
#include <map>

#include "CompileFixture.h"
#include "ReaderCase.h"
#include "compiler/FileTypes.h"
#include "compiler/readers/M3uReader.h"
#include "compiler/readers/PlaylistReaders.h"
#include "compiler/readers/PlsReader.h"
#include "compiler/text/FoldedText.h"
#include "compiler/text/TextLimits.h"
#include "support/MemoryStreams.h"
#include "support/RecordedTracks.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// Concatenates text the given number of times; zero or fewer times gives an empty string.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// One playlist to compile into a page: listName's extension picks the reader, and rows are the
// rows the page should show, each a track number, title and length.
struct ReaderCase : NamedCase {
  const char* listName;
  std::string playlist;
  std::vector<Row> rows;
};

// CompileFixture supplies compile(), failure and rows(); the parameter supplies the case.
class ReaderTest : public CompileFixture, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderTest, MakesRows) {
  // ASSERT so that a failed compile stops the test before its rows are compared, and the failure
  // text is streamed into the message.
  ASSERT_EQ(compile(GetParam().playlist, GetParam().listName), CompileOutcome::Finished) << failure;
  EXPECT_EQ(rows(), GetParam().rows);
}

// A title starts after the first comma outside double quotes, or after the first comma at all when
// a quote is left open, and keeps any commas after it. Lengths show as minutes and seconds, 245 as
// 4:05, while -1 leaves the cell empty. A media line with no #EXTINF before it is a row of its
// own, titled by its file name without folder or extension; only URLs are percent-decoded, so
// live%20now becomes live now but 100%25 stays. Lowercase #extinf is not a mark, and eleven marks
// number their rows 1 to 11.
INSTANTIATE_TEST_SUITE_P(
    M3u, ReaderTest,
    ::testing::Values(
        ReaderCase{"titleKeepsItsCommas",
                   "a.m3u",
                   "#EXTINF:245,Artist, The - Song\r\n",
                   {{"1", "Artist, The - Song", "4:05"}}},
        ReaderCase{"commaInQuotedAttribute",
                   "a.m3u",
                   "#EXTINF:-1 tvg-name=\"A, B\" tvg-logo=\"x,y\",News 24\n",
                   {{"1", "News 24", ""}}},
        ReaderCase{"unbalancedQuoteFallsBackToFirstComma",
                   "a.m3u",
                   "#EXTINF:5 \"x,Title\n",
                   {{"1", "Title", "0:05"}}},
        ReaderCase{"emptyTitleAndLength", "a.m3u", "#EXTINF:,\n", {{"1", "", ""}}},
        ReaderCase{
            "indentedMark", "a.m3u", " \t#EXTINF:5,Indented\r\n", {{"1", "Indented", "0:05"}}},
        ReaderCase{"markIsCaseSensitive", "a.m3u", "#extinf:5,x\n#EXTM3U\n", {}},
        ReaderCase{"lfOnlyLines",
                   "a.m3u",
                   "#EXTM3U\n#EXTINF:1,a\nA.mp3\n#EXTINF:2,b\nB.mp3\n",
                   {{"1", "a", "0:01"}, {"2", "b", "0:02"}}},
        ReaderCase{"crOnlyLines",
                   "a.m3u",
                   "#EXTINF:1,a\rA.mp3\r#EXTINF:2,b\rB.mp3",
                   {{"1", "a", "0:01"}, {"2", "b", "0:02"}}},
        ReaderCase{"utf8MarkSkipped",
                   "a.m3u",
                   "\xEF\xBB\xBF#EXTINF:1,\xC3\xA9t\xC3\xA9\n",
                   {{"1", "\xC3\xA9t\xC3\xA9", "0:01"}}},
        ReaderCase{"utf16Playlist",
                   "a.m3u",
                   std::string("\xFF\xFE#\0E\0X\0T\0I\0N\0F\0:\0"
                               "1\0,\0\xE9\0\n\0",
                               26),
                   {{"1", "\xC3\xA9", "0:01"}}},
        ReaderCase{
            "otherBytesPassThrough", "a.m3u", "#EXTINF:1,caf\xE9\n", {{"1", "caf\xE9", "0:01"}}},
        ReaderCase{"plainMediaLines",
                   "a.m3u",
                   "/music/Artist - Song.mp3\nC:\\Music\\Old.wma\n  relative/noext  \n"
                   ".hidden\nhttp://radio.example/live%20now.mp3?x=1\nhttp://radio.example/\n",
                   {{"1", "Artist - Song", ""},
                    {"2", "Old", ""},
                    {"3", "noext", ""},
                    {"4", ".hidden", ""},
                    {"5", "live now", ""},
                    {"6", "http://radio.example/", ""}}},
        ReaderCase{"percentKeptOutsideUrls",
                   "a.m3u",
                   "/music/100%25 Hits.mp3\n",
                   {{"1", "100%25 Hits", ""}}},
        ReaderCase{"mediaLineAfterMarkBelongsToIt",
                   "a.m3u",
                   "#EXTINF:1,one\n\n# comment\n#EXTVLCOPT:x\none.mp3\ntwo.mp3\n",
                   {{"1", "one", "0:01"}, {"2", "two", ""}}},
        ReaderCase{"secondMarkBeforeMedia",
                   "a.m3u",
                   "#EXTINF:1,one\n#EXTINF:2,two\nx.mp3\n",
                   {{"1", "one", "0:01"}, {"2", "two", "0:02"}}},
        ReaderCase{"trackNumbersArePlainDecimal",
                   "a.m3u",
                   repeated("#EXTINF:0,\n", 11),
                   {{"1", "", "0:00"},
                    {"2", "", "0:00"},
                    {"3", "", "0:00"},
                    {"4", "", "0:00"},
                    {"5", "", "0:00"},
                    {"6", "", "0:00"},
                    {"7", "", "0:00"},
                    {"8", "", "0:00"},
                    {"9", "", "0:00"},
                    {"10", "", "0:00"},
                    {"11", "", "0:00"}}},
        ReaderCase{"markupEscaped",
                   "a.m3u",
                   "#EXTINF:1,<b>&\"x\"</b>\n",
                   {{"1", "<b>&\"x\"</b>", "0:01"}}}),
    caseName);

// A PLS track's location is the FileN line of its TitleN line's N, before
// or after it, in any letter case.
class PlsReadTest : public ::testing::TestWithParam<ReadCase> {};
TEST_P(PlsReadTest, ReportsTracks) { expectReads<PlsReader>(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Pls, PlsReadTest,
    ::testing::Values(
        ReadCase{"fileBeforeItsTitle",
                 "[playlist]\nFile1=a b.mp3 \nTitle1=A\nLength1=5\nFile2=http://x/s\n"
                 "Title2=S\nLength2=-1\nNumberOfEntries=2\n",
                 {{"A", 3, 5, "a b.mp3"}, {"S", 6, kUnknownLength, "http://x/s"}}},
        ReadCase{"fileAfterItsTitleAndLength",
                 "Title1=A\nLength1=5\nFile1=a.mp3\nTitle2=B\nFile2=b.mp3\nLength2=6\n",
                 {{"A", 1, 5, "a.mp3"}, {"B", 4, 6, "b.mp3"}}},
        ReadCase{"pairedByNumberNotByOrder",
                 "file2=b.mp3\nfile1=a.mp3\nfile3=c.mp3\ntitle1=A\nlength1=5\ntitle2=B\n"
                 "length2=6\ntitle3=C\ntitle4=D\n",
                 {{"A", 4, 5, "a.mp3"},
                  {"B", 6, 6, "b.mp3"},
                  {"C", 8, std::nullopt, "c.mp3"},
                  {"D", 9, std::nullopt, ""}}},
        ReadCase{"lowerCaseKeys",
                 "[playlist]\nnumberofentries=1\nfile1=a.mp3\ntitle1=A\nlength1=5\n",
                 {{"A", 4, 5, "a.mp3"}}}),
    caseName);

// The title is everything after the first '=', so Title1=a=b== gives a=b==; 61 seconds shows as
// 1:01 and 3600 as 1:00:00, while -1 or an empty length leaves the cell blank. Rows follow the
// Title lines, so Title4 alone is row 1, and neither [playlist] nor NumberOfEntries makes a row.
INSTANTIATE_TEST_SUITE_P(
    Pls, ReaderTest,
    ::testing::Values(
        ReaderCase{"titleAfterFirstEquals",
                   "a.pls",
                   "Title1=a=b==\nLength1=61\n",
                   {{"1", "a=b==", "1:01"}}},
        ReaderCase{"emptyTitle", "a.pls", "Title4=\nLength4=5\n", {{"1", "", "0:05"}}},
        ReaderCase{
            "indentedKeys", "a.pls", "  Title1=x\n\tLength1=3600\n", {{"1", "x", "1:00:00"}}},
        ReaderCase{"keysInAnyLetterCase",
                   "a.pls",
                   "title1=x\nLENGTH1=5\nfile1=x.mp3\nTiTlE2=y\nlength2=6\n",
                   {{"1", "x", "0:05"}, {"2", "y", "0:06"}}},
        ReaderCase{"streamLength", "a.pls", "Title1=Radio\nLength1=-1\n", {{"1", "Radio", ""}}},
        ReaderCase{"emptyLength", "a.pls", "Title1=x\nLength1=\n", {{"1", "x", ""}}},
        ReaderCase{"crlfAndHeader",
                   "a.pls",
                   "[playlist]\r\nFile1=a.mp3\r\nTitle1=A\r\nLength1=5\r\nNumberOfEntries=1\r\n",
                   {{"1", "A", "0:05"}}}),
    caseName);

// A playlist the page compile must refuse, and the whole failure message it must give.
struct BrokenCase : NamedCase {
  const char* listName;
  std::string playlist;
  std::string failure;
};

class BrokenPlaylistTest : public CompileFixture,
                           public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPlaylistTest, FailsWithLineAndReason) {
  // The compile must fail and give exactly this text, starting with the playlist line it stopped
  // at.
  EXPECT_EQ(compile(GetParam().playlist, GetParam().listName), CompileOutcome::Failed);
  EXPECT_EQ(failure, GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BrokenPlaylistTest,
    ::testing::Values(
        BrokenCase{"m3uNoComma", "a.m3u", "#EXTINF:1,a\n#EXTINF:10\n",
                   "playlist line 2: the #EXTINF line has no comma before the title: "
                   "\"#EXTINF:10\""},
        BrokenCase{"m3uBareMark", "a.m3u", "#EXTINF:",
                   "playlist line 1: the #EXTINF line has no comma before the title: "
                   "\"#EXTINF:\""},
        BrokenCase{"m3uBadLength", "a.m3u", "\n\n#EXTINF:1:30,x\n",
                   "playlist line 3: the length \"1:30\" is not a number"},
        BrokenCase{"plsTitleWithoutEquals", "a.pls", "Title1\n",
                   "playlist line 1: the Title line has no \"=\": \"Title1\""},
        BrokenCase{"plsLengthWithoutEquals", "a.pls", "Title1=x\nLength1 5\n",
                   "playlist line 2: the Length line has no \"=\": \"Length1 5\""},
        BrokenCase{"plsBadLength", "a.pls", "Title1=x\nLength1=blah\n",
                   "playlist line 2: the length \"blah\" is not a number"},
        BrokenCase{"longTextIsCut", "a.m3u", "#EXTINF:" + std::string(100, 'x') + "\n",
                   "playlist line 1: the #EXTINF line has no comma before the title: \"#EXTINF:" +
                       std::string(52, 'x') + "...\""}),
    caseName);

// What the readers report beside the rows: the playlist's name, each
// track's line and where its media is.
TEST(ReaderReportTest, M3uGivesNameLinesAndLocations) {
  // CRLF lines, a comment between the mark and its media, trailing blanks after a path and a final
  // #EXTINF with no media line.
  MemorySource playlist(
      "#EXTM3U\r\n#PLAYLIST:Road Trip\r\n#EXTINF:245,Artist - Song\r\n"
      "# a comment\r\n/music/song.mp3  \r\nhttp://radio.example/live%20now.mp3\r\n"
      "#EXTINF:-1,Stream\r\n");
  RecordedTracks tracks;
  // Read straight into a recording sink, without compiling a page, so the lines and locations can
  // be seen.
  M3uReader().read(playlist, tracks);
  // The #PLAYLIST line gives the playlist's name, reported apart from the tracks.
  EXPECT_EQ(tracks.titles, std::vector<std::string>{"Road Trip"});
  EXPECT_EQ(tracks.tracks, (std::vector<RecordedTrack>{{"Artist - Song", 3, 245, "/music/song.mp3"},
                                                       {"live now", 6, kUnknownLength,
                                                        "http://radio.example/live%20now.mp3"},
                                                       {"Stream", 7, kUnknownLength, ""}}));
}

TEST(ReaderReportTest, PlsGivesLinesAndLengthsInPlaylistOrder) {
  MemorySource playlist("[playlist]\nFile1=a.mp3\nTitle1=One\nLength1=61\nLength2=5\n");
  RecordedTracks tracks;
  PlsReader().read(playlist, tracks);
  // This playlist reports no name at all.
  EXPECT_TRUE(tracks.titles.empty());
  EXPECT_EQ(tracks.tracks, (std::vector<RecordedTrack>{{"One", 3, 61, "a.mp3"}, {"", 0, 5, ""}}));
}

// What the readers find beside the tracks, for a sink that looks for faults
// (brisko --check): every report as one line of text, in the order it came.
class NotedReports : public TrackSink {
 public:
  // Writes each report as one string in log; looksForFaults decides what the reader tells it
  // beyond tracks, and notesLines whether the lines it is shown are kept.
  NotedReports(bool looksForFaults, bool notesLines)
      : looksForFaults_(looksForFaults), notesLines_(notesLines) {}

  // Each override reports under its own label, so the log shows which callback the reader used.
  void playlistTitle(std::string_view title) override { note("name ", title); }
  void beginTrack(std::string_view title, std::uint64_t line) override {
    note("track ", title, line);
  }
  void trackLength(std::int64_t seconds) override { note("length ", std::to_string(seconds)); }
  void trackLocation(std::string_view location) override { note("location ", location); }
  void moreTitle(std::string_view piece) override { note("more title ", piece); }
  void moreLocation(std::string_view piece) override { note("more location ", piece); }
  bool looksForFaults() const override { return looksForFaults_; }
  // Tied to looksForFaults, so both are on or both off in every case here.
  bool wantsPairedLocations() const override { return looksForFaults_; }
  // Shown lines carry their number, so the log places each before the reports it leads to.
  void textLine(std::string_view line, std::uint64_t number) override {
    if (notesLines_) note("line " + std::to_string(number) + ": ", line);
  }
  void lengthLine(std::uint64_t number) override { note("length line ", std::to_string(number)); }
  // Returning true lets the reader go on past the fault, and the cases below expect it to go on.
  bool passOverLength(const PlaylistError& fault) override {
    note("bad length: ", fault.reason(), fault.lineNumber());
    return true;
  }
  bool passOverLine(const PlaylistError& fault) override {
    note("bad line: ", fault.reason(), fault.lineNumber());
    return true;
  }
  void listedEntry(std::string_view location, std::uint64_t line) override {
    note("entry ", location, line);
  }
  void declaredEntries(std::string_view written, std::optional<std::uint64_t> count,
                       std::uint64_t line) override {
    // count is absent when the written value is not a whole number or is too large: ' 02' gives 2,
    // while x2 and 99999999999999999999, above the 64-bit maximum of about 1.8e19, give none.
    note("declared \"" + std::string(written) + "\" = ",
         count ? std::to_string(*count) : std::string("none"), line);
  }
  void streamingTag(std::string_view tag, std::uint64_t line) override {
    note("streaming ", tag, line);
  }

  std::vector<std::string> log;

 private:
  // A line of 0 leaves the '@' part off, which is how reports with no line, such as a length, are
  // written.
  void note(const std::string& what, std::string_view text, std::uint64_t line = 0) {
    log.push_back(what + std::string(text) + (line != 0 ? " @" + std::to_string(line) : ""));
  }

  bool looksForFaults_;
  bool notesLines_;
};

// The lines a reader shows are noted only where the case is about them.
enum class Lines { Unnoted, Noted };

// listName picks the reader; log is every report expected, in order, formatted as NotedReports
// writes them.
struct NotesCase : NamedCase {
  const char* listName;
  Lines lines;
  std::string playlist;
  std::vector<std::string> log;
};

class ReaderNotesTest : public ::testing::TestWithParam<NotesCase> {};

// Whole, and three bytes at a time: a line shown never depends on where a
// block of the file ends.
TEST_P(ReaderNotesTest, ReportsWhatItFindsInPlaylistOrder) {
  // SIZE_MAX gives the whole file in one piece; 3 cuts through every line, line ending and
  // two-byte character.
  for (const std::size_t chunk : {SIZE_MAX, std::size_t{3}}) {
    MemorySource playlist(GetParam().playlist, chunk);
    // Always a sink that looks for faults here; only the cases marked Noted keep the lines.
    NotedReports notes(true, GetParam().lines == Lines::Noted);
    // readerFor picks the reader from the name's extension.
    readerFor(playlistTypeOf(GetParam().listName))->read(playlist, notes);
    EXPECT_EQ(notes.log, GetParam().log) << "in pieces of " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReaderNotesTest,
    ::testing::Values(
        NotesCase{{"m3uStreamingTags"},
                  "a.m3u8",
                  Lines::Unnoted,
                  "#EXTM3U\n #EXT-X-VERSION:3\n#EXTINF:6,\nseg.ts\n#EXT-X-ENDLIST\n",
                  {"streaming #EXT-X-VERSION @2", "track  @3", "length 6", "location seg.ts",
                   "streaming #EXT-X-ENDLIST @5"}},
        // Passed over, a malformed length leaves its track without one and
        // a line without its comma is as if it were not there.
        NotesCase{
            {"m3uFaultsPassedOver"},
            "a.m3u",
            Lines::Unnoted,
            "#EXTINF:abc,A\na.mp3\n#EXTINF:10\nb.mp3\n",
            {"track A @1", "bad length: the length \"abc\" is not a number @1", "location a.mp3",
             "bad line: the #EXTINF line has no comma before the title: \"#EXTINF:10\" @3",
             "track b @4", "length -1", "location b.mp3"}},
        NotesCase{{"plsEntriesAndTheirCount"},
                  "a.pls",
                  Lines::Unnoted,
                  "[playlist]\nNumberOfEntries= 02 \n  File1=a b.mp3 \t\nTitle1=A\nLength1=5\n"
                  "File2=\nNumberOfEntries=x2\nNumberOfEntries=99999999999999999999\n"
                  "file3=c.mp3\nnumberofentries=3\nVersion=2\n",
                  {"declared \" 02\" = 2 @2", "entry a b.mp3 @3", "track A @4", "location a b.mp3",
                   "length line 5", "length 5", "entry  @6", "declared \"x2\" = none @7",
                   "declared \"99999999999999999999\" = none @8", "entry c.mp3 @9",
                   "declared \"3\" = 3 @10"}},
        NotesCase{{"plsLengthsOnTheirOwnLines"},
                  "a.pls",
                  Lines::Unnoted,
                  "Length1=-1\nTitle1=A\nLength1=oops\nTitle2=B\n",
                  {"length line 1", "length -1", "track A @2", "length line 3",
                   "bad length: the length \"oops\" is not a number @3", "track B @4"}},
        NotesCase{{"plsFaultyLinesPassedOver"},
                  "a.pls",
                  Lines::Unnoted,
                  "Title1\nFile1=a.mp3\nLength1 5\nFile2=b.mp3\n",
                  {"bad line: the Title line has no \"=\": \"Title1\" @1", "entry a.mp3 @2",
                   "bad line: the Length line has no \"=\": \"Length1 5\" @3", "entry b.mp3 @4"}},
        // Lines are shown as read, after the byte-order mark, whatever ends
        // them, each before anything the reader reports of it.
        NotesCase{
            {"m3uLinesShownFirst"},
            "a.m3u",
            Lines::Noted,
            "\xEF\xBB\xBF#EXTINF:1,A\r\na.mp3\rb.mp3\n\n",
            {"line 1: #EXTINF:1,A", "track A @1", "length 1", "line 2: a.mp3", "location a.mp3",
             "line 3: b.mp3", "track b @3", "length -1", "location b.mp3", "line 4: "}},
        NotesCase{{"utf16LinesShownAsUtf8"},
                  "a.pls",
                  Lines::Noted,
                  std::string("\xFF\xFET\0i\0t\0l\0e\0001\0=\0\xE9\0\r\0\n\0", 22),
                  {"line 1: Title1=\xC3\xA9", "track \xC3\xA9 @1"}},
        NotesCase{
            {"cueTrackReportedLate"},
            "a.cue",
            Lines::Noted,
            "FILE \"a.wav\" WAVE\rTRACK 01 AUDIO\rINDEX 01 00:00:00\rTRACK 02 AUDIO\r"
            "INDEX 01 01:00:00",
            {"line 1: FILE \"a.wav\" WAVE", "line 2: TRACK 01 AUDIO", "line 3: INDEX 01 00:00:00",
             "line 4: TRACK 02 AUDIO", "line 5: INDEX 01 01:00:00", "track a @2", "length 60",
             "location a.wav", "track a @4", "length -1", "location a.wav"}},
        NotesCase{{"asxLinesShownAsScanned"},
                  "a.asx",
                  Lines::Noted,
                  "<asx>\r\n<entry><ref href=\"a.mp3\"/>\r</entry>\n</asx>",
                  {"line 1: <asx>", "line 2: <entry><ref href=\"a.mp3\"/>", "line 3: </entry>",
                   "track a @2", "length -1", "location a.mp3", "line 4: </asx>"}},
        NotesCase{{"xmlIsNotReadByLines"},
                  "a.xspf",
                  Lines::Noted,
                  "<playlist><trackList>\n<track><location>a.mp3</location></track>\n"
                  "</trackList></playlist>\n",
                  {"track a @2", "length -1", "location a.mp3"}}),
    caseName);

// A page does not look for faults: it is told of the tracks alone.
TEST(ReaderNotesTest, APageIsToldOfTracksAlone) {
  struct Told {
    const char* listName;
    std::string playlist;
    std::vector<std::string> log;
  };
  const Told cases[] = {
      {"a.m3u8",
       "#EXTM3U\n#EXT-X-VERSION:3\n#EXTINF:6,A\na.ts\n",
       {"track A @3", "length 6", "location a.ts"}},
      {"a.pls",
       "[playlist]\nFile1=a.mp3\nTitle1=A\nLength1=6\nNumberOfEntries=2\n",
       {"track A @3", "length 6"}},
      {"a.cue", "FILE a.wav WAVE\nTRACK 1 AUDIO\n", {"track a @2", "length -1", "location a.wav"}},
  };
  for (const Told& told : cases) {
    MemorySource playlist(told.playlist);
    // notesLines is on, yet no line is shown, and the PLS NumberOfEntries, its File line and the
    // HLS tag draw no report: a sink that does not look for faults hears only of tracks.
    NotedReports notes(false, true);
    readerFor(playlistTypeOf(told.listName))->read(playlist, notes);
    EXPECT_EQ(notes.log, told.log) << told.listName;
  }
}

// A sink that looks for faults, shown every line, gets the same tracks from
// every text reader as one that does not, read whole or three bytes at a time.
TEST(ReaderNotesTest, ShownLinesChangeNoTrack) {
  // Says it looks for faults, so readers also show it every line and send it fault reports; its
  // tracks and names are compared with those of a plain read.
  struct LineWatcher : RecordedTracks {
    bool looksForFaults() const override { return true; }
  };
  // Line ends of every kind, blank lines, a percent-encoded URL, line ends inside titles and an
  // attribute, and a CDATA section, any of which could shift what a line-showing read reports.
  const std::pair<const char*, std::string> playlists[] = {
      {"a.m3u", "#EXTINF:1,A  B\r\n  a.mp3 \r\n\r\nb c.mp3\rhttp://x/d%20e.mp3"},
      {"a.pls", "[playlist]\r\nFile1=a.mp3\r\nTitle1=A\r\nLength1=61\rLength2=2\n"},
      {"a.cue", "TITLE \"S\"\r\nFILE \"a b.wav\" WAVE\r\nTRACK 1 AUDIO\r\n TITLE \"A\r\n"},
      {"a.asx",
       "<asx><title>N\r\nM</title>\r\n<entry><title>A\r\n\rB</title><ref href=\"a\r\nb\"/>"
       "<duration value=\"01:02\"/></entry><![CDATA[x\r\ny]]></asx>"},
  };
  for (const auto& [name, bytes] : playlists) {
    for (const std::size_t chunk : {SIZE_MAX, std::size_t{3}}) {
      // Two sources over the same bytes, since each read consumes its own source.
      MemorySource plain(bytes, chunk), watched(bytes, chunk);
      RecordedTracks read;
      LineWatcher shown;
      readerFor(playlistTypeOf(name))->read(plain, read);
      readerFor(playlistTypeOf(name))->read(watched, shown);
      // Tracks and names must match exactly, read whole or in pieces.
      EXPECT_EQ(shown.tracks, read.tracks) << name << " in pieces of " << chunk;
      EXPECT_EQ(shown.titles, read.titles) << name << " in pieces of " << chunk;
    }
  }
}

// Texts longer than a line is held (1 MiB) come in pieces and add up to the
// whole text: with runs of blanks, multibyte characters and line ends on
// every side of the pieces' edges, read plainly and as --check reads.
TEST(ReaderReportTest, TextsOfLongLinesComeWhole) {
  // A 13-byte pattern of letters, blanks, a tab, an ampersand and two- and three-byte characters,
  // repeated until it passes three times the text limit, so with the final z a text made of it
  // runs to at least four pieces.
  std::string big;
  while (big.size() < 3 * kTextLimit) big += "ab \xC3\xA9  \xE2\x82\xAC\t&x";
  big += "z";
  // Each case: the reader by name, the bytes, and the names and tracks expected.
  struct LongCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> titles;
    std::vector<RecordedTrack> tracks;
  };
  // The second M3U case has a long media line whose trailing blanks and tab are dropped; the CUE
  // case keeps only the quoted title t, drops what follows it on the line, and joins the first
  // 1000 bytes of the performer, passed through folded(), before ' - t'.
  const LongCase cases[] = {
      {"a.m3u", "#EXTINF:245," + big + "\r\n/music/a.mp3\r\n", {}, {{big, 1, 245, "/music/a.mp3"}}},
      {"a.m3u",
       "#EXTINF:245,T\n" + big + " \t \n#EXTINF:1,U\n",
       {},
       {{"T", 1, 245, big}, {"U", 3, 1, ""}}},
      {"a.m3u", "#PLAYLIST:" + big + "\n", {big}, {}},
      {"a.pls", "[playlist]\nTitle1=" + big + "\nLength1=61\n", {}, {{big, 2, 61, ""}}},
      {"a.cue",
       "TRACK 01 AUDIO\nTITLE \"t\" " + big + "\nPERFORMER " + big.substr(0, 1000) + "\n",
       {},
       {{folded(big.substr(0, 1000)) + " - t", 1, kUnknownLength, ""}}},
  };
  struct LineWatcher : RecordedTracks {
    bool looksForFaults() const override { return true; }
  };
  for (const LongCase& test : cases) {
    // 4093 leaves a remainder of 11 against the 13-byte pattern, so across hundreds of blocks
    // their edges land at every offset in it.
    for (const std::size_t chunk : {SIZE_MAX, std::size_t{4093}}) {
      MemorySource plain(test.bytes, chunk), watched(test.bytes, chunk);
      RecordedTracks read;
      LineWatcher shown;
      readerFor(playlistTypeOf(test.name))->read(plain, read);
      readerFor(playlistTypeOf(test.name))->read(watched, shown);
      // EXPECT_TRUE on == rather than EXPECT_EQ, so a failure prints only the first 40 bytes of
      // the playlist instead of megabytes of values.
      EXPECT_TRUE(read.tracks == test.tracks) << test.bytes.substr(0, 40) << ", chunk " << chunk;
      EXPECT_TRUE(read.titles == test.titles) << test.bytes.substr(0, 40) << ", chunk " << chunk;
      // And reading as a sink that looks for faults changes neither tracks nor names.
      EXPECT_TRUE(shown.tracks == read.tracks) << test.bytes.substr(0, 40) << ", chunk " << chunk;
      EXPECT_TRUE(shown.titles == read.titles) << test.bytes.substr(0, 40) << ", chunk " << chunk;
    }
  }
}

// Real playlists: every one gives a page, except the few that are broken on
// purpose, which fail with the line that cannot be read.
TEST(CorpusTest, EveryRealPlaylistGivesAPageOrAClearFailure) {
  const std::string corpus = testing::corpusFolder();
  if (corpus.empty()) GTEST_SKIP() << "no playlist corpus at " << QUILLORA_CORPUS_DIR;
  // The corpus files expected to fail, each with its exact failure message.
  const std::map<std::string, std::string> broken{
      {"nightingale-media-player__nightingale-hacking__win_parse.m3u",
       "playlist line 4: the #EXTINF line has no comma before the title: \"#EXTINF:\""},
      {"nightingale-media-player__nightingale-hacking__win_parse.pls",
       "playlist line 7: the length \"blah\" is not a number"},
      {"videojs__m3u8-parser__extinf.m3u8",
       "playlist line 6: the #EXTINF line has no comma before the title: \"#EXTINF:10\""},
      {"GNOME__totem-pl-parser__asf-with-asx-suffix.asx", "playlist line 1: not an ASX playlist"},
  };
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    if (playlistTypeOf(name) == PlaylistType::Unknown) continue;
    // A temporary folder for each file, so a failed compile can be shown to leave nothing behind.
    testing::TempFolder folder;
    FakePlatform platform;
    // The colored settings as a base, with the playlist and the page's path set for this file.
    PageSettings settings = check::coloredSettings();
    settings.listPath = entry.path().string();
    settings.savePath = folder.file("page.html");
    const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
    if (auto it = broken.find(name); it != broken.end()) {
      EXPECT_EQ(result.outcome, CompileOutcome::Failed) << name;
      EXPECT_EQ(result.error, it->second) << name;
      // A failed compile leaves no page in the folder, not even a partial one.
      EXPECT_EQ(folder.entries(), std::vector<std::string>{}) << name;
    } else {
      // Any other playlist must finish; the error is printed if it does not.
      EXPECT_EQ(result.outcome, CompileOutcome::Finished) << name << ": " << result.error;
      ++pages;
    }
  }
  // At least one page was made, so a corpus without playlists cannot pass.
  EXPECT_GT(pages, 0);
}

// A few real playlists, row by row.
struct CorpusCase : NamedCase {
  const char* file;
  // firstRows is compared with the start of the page's rows, and rowCount with how many there are.
  std::vector<Row> firstRows;
  std::size_t rowCount;
};

class CorpusRowsTest : public CompileFixture, public ::testing::WithParamInterface<CorpusCase> {};

TEST_P(CorpusRowsTest, ReadsRealPlaylist) {
  const std::string corpus = testing::corpusFolder();
  if (corpus.empty()) GTEST_SKIP() << "no playlist corpus at " << QUILLORA_CORPUS_DIR;
  // The fixture's settings and platform, with only the playlist path changed.
  settings.listPath = corpus + "/" + GetParam().file;
  const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
  ASSERT_EQ(result.outcome, CompileOutcome::Finished) << result.error;
  std::vector<Row> all = rows();
  EXPECT_EQ(all.size(), GetParam().rowCount);
  // Cut to the shorter length so the first rows can be compared; a wrong count is already reported
  // above.
  all.resize(std::min(all.size(), GetParam().firstRows.size()));
  EXPECT_EQ(all, GetParam().firstRows);
}

// Rows are number, title and length as the page shows them: b4sHourLengths shows an hour-long
// track as 1:15:37, and both empty files give no rows at all. A cell is empty where the page has
// no length for that track.
INSTANTIATE_TEST_SUITE_P(
    Files, CorpusRowsTest,
    ::testing::Values(
        CorpusCase{"utf16WithMark",
                   "navidrome__navidrome__bom-test-utf16.m3u",
                   {{"1", "Test Artist - Test Song", "2:03"}},
                   1},
        CorpusCase{"tabIndentedCrlf", "GNOME__totem-pl-parser__O_G_Money_Snoop_Dogg.m3u", {}, 1},
        CorpusCase{"iptvAttributes",
                   "freearhey__iptv-playlist-parser__base.m3u",
                   {{"1", "Channel 1 (Tested)", ""}, {"2", "Channel 2", "0:16"}},
                   7},
        CorpusCase{"plainM3u", "GNOME__totem-pl-parser__relative.m3u", {}, 1},
        CorpusCase{"crOnly", "navidrome__navidrome__cr-ended.m3u", {}, 2},
        CorpusCase{
            "percentEncodedUrl",
            "navidrome__navidrome__pls-with-name.m3u",
            {{"1", "test", ""}, {"2", "test", ""}, {"3", "01 Invisible (RED) Edit Version", ""}},
            3},
        CorpusCase{"streamPls", "clementine-player__Clementine__pls_somafm.pls", {}, 4},
        CorpusCase{"bigLibrary", "clementine-player__Clementine__test.m3u", {}, 239},
        CorpusCase{"emptyFile", "mopidy__mopidy__empty.m3u", {}, 0},
        CorpusCase{"xspfLibrary",
                   "KDE__amarok__test2.xspf",
                   {{"1", "Ammonite - Sunset", "3:11"}, {"2", "Ammonite - Heaven", "5:37"}},
                   24},
        CorpusCase{"xspfInvertedOrder",
                   "dem214__xspf-lib__track-inverted-order.xspf",
                   {{"1", "some text - some text", "2:00"}},
                   1},
        CorpusCase{"xspfWindowsLocationsOnly",
                   "thedava__xspf-tools__missing.xspf",
                   {{"1", "CleanCommand.php", ""}, {"2", "CreateCommand", ""}},
                   12},
        CorpusCase{"xspfFirstLocation",
                   "dem214__xspf-lib__track-whitespace-anyURI.xspf",
                   {{"1", "http://example.com/no_whitespace/", ""}},
                   1},
        CorpusCase{"wplEntitiesAndDuration",
                   "Borewit__lizzy__playlist.wpl",
                   {{"1", "Can-linn & Kasey Smith - Heartbeat", "3:05"},
                    {"2", "Elaiza - Is It Right", ""}},
                   2},
        CorpusCase{"wplSmartPlaylistSkipped",
                   "Borewit__lizzy__2seq.wpl",
                   {{"1", "Nieznany wykonawca - Allisons - Are You Sure", ""}},
                   4},
        CorpusCase{"wplEmpty", "tmk907__PlaylistsNET__Empty.wpl", {}, 0},
        CorpusCase{"b4sHourLengths",
                   "Borewit__lizzy__test02.b4s",
                   {{"1", "Chuck & Roll - Soul Factory.mp3", "1:15:37"}},
                   4},
        CorpusCase{"b4sPlaystrings",
                   "Zeugma440__atldotnet__playlist.b4s",
                   {{"1", "local.MID", "1:43"}, {"2", "empty", "0:03"}},
                   4},
        CorpusCase{
            "asxRepeatAndMixedCase",
            "clementine-player__Clementine__secretagent.asx",
            {{"1", "Keep us on the air! Click Support SomaFM above! - SomaFM: Secret Agent", ""}},
            4},
        CorpusCase{"asxEntryRefOnly", "Borewit__lizzy__test05.asx", {}, 0},
        CorpusCase{"asxTitlesFromReferences",
                   "Zeugma440__atldotnet__playlist.asx",
                   {{"1", "empty", ""}, {"2", "flac", ""}, {"3", "ROQ", ""}},
                   5},
        CorpusCase{"cueTwoFiles",
                   "flacon__flacon__Street_Legal.cue",
                   {{"1", "Bob Dylan - Changing of the Guards", "6:35"},
                    {"2", "Bob Dylan - New Pony", "4:28"},
                    {"3", "Bob Dylan - No Time to Think", "8:20"},
                    {"4", "Bob Dylan - Baby, Stop Crying", ""},
                    {"5", "Bob Dylan - Is Your Love in Vain?", "4:31"}},
                   9},
        CorpusCase{"cuePerformerPerFile",
                   "clementine-player__Clementine__manyfiles.cue",
                   {{"1", "Artist One - A1Song1", "5:02"},
                    {"2", "Artist One - A1Song2", ""},
                    {"3", "Artist X - A2P1Song1", "4:00"},
                    {"4", "Artist Two - A2P1Song2", ""},
                    {"5", "Artist Two - A2P2Song1", ""}},
                   5},
        CorpusCase{"cueBrokenTimes",
                   "KDE__amarok__testsheet01-utf8-broken.cue",
                   {{"1", "Die Toten Hosen - Strom", "2:48"},
                    {"2", "Die Toten Hosen - Innen alles neu", ""}},
                   13},
        CorpusCase{
            "cueCorrupted", "flacon__flacon__source_file_01.cue", {{"1", "Allemande", "7:12"}}, 8},
        CorpusCase{
            "cueTitlesFromFiles", "flacon__flacon__file.cue", {{"1", "Title (A)", "5:53"}}, 8}),
    caseName);

}  // namespace
}  // namespace quillora
