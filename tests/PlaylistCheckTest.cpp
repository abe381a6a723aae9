// brisko --check's findings: small playlists of every format with one fault
// each, real playlists with known faults, and a huge playlist whose findings
// stream out in order without being held.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/FileTypes.h"
#include "compiler/check/PlaylistCheck.h"
#include "support/FakePlatform.h"
#include "support/MemoryPlatform.h"
#include "support/NamedCase.h"
#include "support/TestFiles.h"

namespace quillora {

// Defined in the namespace of Finding so that googletest's argument-dependent lookup finds it and
// prints a mismatched finding as its line and message.
void PrintTo(const Finding& finding, std::ostream* out) {
  *out << finding.line << ": " << finding.message;
}

namespace {

using testing::MemoryPlatform;
using testing::NamedCase;

// Gathers every finding the check reports through its callback, in the order reported, and checks
// that the count checkPlaylist returns equals the number delivered, so each test that uses it
// checks the count too.
std::vector<Finding> findingsOf(Platform& platform, const std::string& listPath) {
  std::vector<Finding> found;
  // The lambda keeps a copy of each finding in arrival order, so the vector's order is the order
  // the check reported them.
  const std::uint64_t count =
      checkPlaylist(platform, listPath, [&found](const Finding& f) { found.push_back(f); });
  EXPECT_EQ(count, found.size());
  return found;
}

// UTF-16, little-endian with its mark, of an ASCII text.
std::string utf16(std::string_view ascii) {
  // Each byte is followed by a zero byte, which makes it its little-endian code unit only for
  // ASCII; with the two leading mark bytes the result is 2 + 2n bytes for n characters.
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

// One playlist to check: listPath's extension picks the reader and its folder is where relative
// entries resolve from, bytes is the playlist's whole content, and expected lists the findings in
// the order reported.
struct CheckCase : NamedCase {
  std::string listPath;
  std::string bytes;
  std::vector<Finding> expected;
};

// Each CheckCase runs FindsWhatIsWrong once, named through testing::caseName.
class CheckTest : public ::testing::TestWithParam<CheckCase> {};

// The media that exists: one absolute file, one beside the playlists, one in
// a folder below them.
TEST_P(CheckTest, FindsWhatIsWrong) {
  // A fresh in-memory file system for each case; only the files placed below exist.
  MemoryPlatform platform;
  // The third path's name holds a two-byte UTF-8 character, and the case whose byte-order mark
  // overrides a declared windows-1252 encoding finds it only if its entry is read as UTF-8.
  for (const char* media : {"/music/here.mp3", "/music/a b.mp3", "/music/caf\xC3\xA9.mp3",
                            "/lists/near.mp3", "/lists/sub/rel.mp3"}) {
    // Empty content is enough: cleanM3u expects these entries to be accepted with no findings.
    platform.files[media] = "";
  }
  // The playlist goes into the same in-memory file system, so /lists/x.m3u and /lists/near.mp3 are
  // neighbours.
  platform.files[GetParam().listPath] = GetParam().bytes;
  EXPECT_EQ(findingsOf(platform, GetParam().listPath), GetParam().expected);
  // After the check returns, every file it opened must have been closed, whatever it found.
  EXPECT_EQ(platform.openHandles(), 0);
}

const std::string kXspfHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>\n";

INSTANTIATE_TEST_SUITE_P(
    Playlists, CheckTest,
    ::testing::Values(
        // M3U
        CheckCase{{"cleanM3u"},
                  "/lists/x.m3u",
                  "#EXTM3U\n#EXTINF:61,A\n/music/here.mp3\n#EXTINF:5,B\nnear.mp3\n"
                  "#EXTINF:7,C\nfile:///music/a%20b.mp3\n#EXTINF:9,D\nhttp://radio.example/live\n",
                  {}},
        CheckCase{{"missingAbsolute"},
                  "/lists/x.m3u",
                  "#EXTINF:61,A\n/music/gone.mp3\n",
                  {{1, "missing file \"/music/gone.mp3\""}}},
        CheckCase{{"missingRelativeFromPlaylistFolder"},
                  "/lists/x.m3u",
                  "#EXTINF:1,A\nsub/rel.mp3\n#EXTINF:2,B\nsub/gone.mp3\n",
                  {{3, "missing file \"/lists/sub/gone.mp3\""}}},
        CheckCase{{"missingFileUrlDecoded"},
                  "/lists/x.m3u",
                  "#EXTINF:1,A\nfile://localhost/music/a%20b.mp3\n"
                  "#EXTINF:2,B\nfile:///music/gone%20now.mp3\n"
                  "#EXTINF:3,C\nfile://nas/music/elsewhere.mp3\n",
                  {{3, "missing file \"/music/gone now.mp3\""}}},
        CheckCase{{"windowsPathsNamedAsWritten"},
                  "/lists/x.m3u",
                  "#EXTINF:1,A\nC:\\Music\\a.mp3\n#EXTINF:2,B\n\\\\server\\x.mp3\n"
                  "#EXTINF:3,C\nfile:///D:/Music/b%20c.mp3\n#EXTINF:4,D\nsub\\rel.mp3\n",
                  {{1, "missing file \"C:\\Music\\a.mp3\""},
                   {3, "missing file \"\\\\server\\x.mp3\""},
                   {5, "missing file \"file:///D:/Music/b%20c.mp3\""}}},
        CheckCase{{"duplicateOfResolvedLocation"},
                  "/lists/x.m3u",
                  "#EXTINF:1,A\nnear.mp3\n#EXTINF:2,B\n/music/here.mp3\n"
                  "#EXTINF:3,C\n/lists/near.mp3\n#EXTINF:4,D\nfile:///music/here.mp3\n",
                  {{5, "duplicate of line 1"}, {7, "duplicate of line 3"}}},
        CheckCase{{"duplicateOnTheSameLine"},
                  "/lists/x.xspf",
                  kXspfHead + "<track><location>/music/here.mp3</location><duration>1000</duration>"
                              "</track><track><location>/music/here.mp3</location><duration>1000"
                              "</duration></track>\n</trackList></playlist>\n",
                  {{3, "duplicate of line 3"}}},
        CheckCase{{"duplicateOfMissingSaysItOnce"},
                  "/lists/x.m3u",
                  "/music/gone.mp3\n/music/gone.mp3\n",
                  {{1, "unknown length"},
                   {1, "missing file \"/music/gone.mp3\""},
                   {2, "unknown length"},
                   {2, "duplicate of line 1"}}},
        CheckCase{{"unknownLengthM3u"},
                  "/lists/x.m3u",
                  "#EXTINF:-1,A\n/music/here.mp3\n#EXTINF:3,B\nnear.mp3\nsub/rel.mp3\n",
                  {{1, "unknown length"}, {5, "unknown length"}}},
        CheckCase{{"everyMalformedLengthM3u"},
                  "/lists/x.m3u",
                  "#EXTINF:abc,A\n/music/here.mp3\n#EXTINF:5,B\nnear.mp3\n"
                  "#EXTINF:x1,C\n/music/gone.mp3\n",
                  {{1, "the length \"abc\" is not a number"},
                   {5, "the length \"x1\" is not a number"},
                   {5, "missing file \"/music/gone.mp3\""}}},
        CheckCase{{"notUtf8M3u"},
                  "/lists/x.m3u",
                  "#EXTINF:1,Caf\xE9\n/music/here.mp3\n#EXTINF:2,Caf\xC3\xA9\nnear.mp3\n",
                  {{1, "bytes that are not valid UTF-8 (read as Windows-1252)"}}},
        CheckCase{{"utf8MarkIsFine"},
                  "/lists/x.m3u",
                  "\xEF\xBB\xBF#EXTINF:1,Caf\xC3\xA9\n/music/here.mp3\n",
                  {}},
        CheckCase{{"utf16IsFine"},
                  "/lists/x.m3u",
                  utf16("#EXTINF:1,A\r\n/music/here.mp3\r\n#EXTINF:2,B\r\n/music/gone.mp3\r\n"),
                  {{3, "missing file \"/music/gone.mp3\""}}},
        CheckCase{
            {"crLineEnds"},
            "/lists/x.m3u",
            "#EXTINF:1,A\r/music/here.mp3\r#EXTINF:y,B\r/music/gone.mp3\r",
            {{3, "the length \"y\" is not a number"}, {3, "missing file \"/music/gone.mp3\""}}},
        CheckCase{{"hlsManifest"},
                  "/lists/x.m3u8",
                  "#EXTM3U\n#EXT-X-TARGETDURATION:8\n#EXT-X-MEDIA-SEQUENCE:0\n"
                  "#EXTINF:6.6,\nhttp://cdn.example/seg1.ts\n#EXT-X-ENDLIST\n",
                  {{2,
                    "this is an HLS streaming manifest (#EXT-X-TARGETDURATION), not a "
                    "playlist of tracks"}}},
        CheckCase{{"readerRejectsLineM3u"},
                  "/lists/x.m3u",
                  "#EXTINF:1,A\n/music/gone.mp3\n#EXTINF:10\n/music/gone2.mp3\n",
                  {{1, "missing file \"/music/gone.mp3\""},
                   {3, "the #EXTINF line has no comma before the title: \"#EXTINF:10\""}}},
        // PLS
        CheckCase{{"cleanPls"},
                  "/lists/x.pls",
                  "[playlist]\nFile1=/music/here.mp3\nTitle1=A\nLength1=61\n"
                  "File2=http://radio.example/live\nTitle2=B\nLength2=3\nNumberOfEntries=2\n"
                  "Version=2\n",
                  {}},
        CheckCase{{"numberOfEntriesBeforeEntries"},
                  "/lists/x.pls",
                  "[playlist]\nNumberOfEntries=5\nFile1=/music/here.mp3\nLength1=1\n"
                  "File2=near.mp3\nLength2=2\nFile3=sub/rel.mp3\nLength3=3\n",
                  {{2, "NumberOfEntries=5 but the playlist has 3 entries"}}},
        CheckCase{{"numberOfEntriesAfterEntries"},
                  "/lists/x.pls",
                  "[playlist]\r\nFile1=/music/here.mp3\r\nLength1=1\r\nNumberOfEntries=0\r\n",
                  {{4, "NumberOfEntries=0 but the playlist has 1 entry"}}},
        CheckCase{{"missingAndDuplicatePls"},
                  "/lists/x.pls",
                  "[playlist]\nFile1=gone.mp3\nTitle1=A\nLength1=1\nFile2=/lists/gone.mp3\n"
                  "Length2=2\nNumberOfEntries=2\n",
                  {{2, "missing file \"/lists/gone.mp3\""}, {5, "duplicate of line 2"}}},
        CheckCase{{"lengthsPls"},
                  "/lists/x.pls",
                  "[playlist]\nFile1=/music/here.mp3\nTitle1=A\nLength1=-1\nFile2=near.mp3\n"
                  "Title2=B\nLength2=blah\nFile3=sub/rel.mp3\nLength3=oops\nNumberOfEntries=3\n",
                  {{4, "unknown length"},
                   {7, "the length \"blah\" is not a number"},
                   {9, "the length \"oops\" is not a number"}}},
        // Every File line counts, also past a line that ends the check.
        CheckCase{{"numberOfEntriesCountsPastARejectedLine"},
                  "/lists/x.pls",
                  "[playlist]\nNumberOfEntries=3\nFile1=/music/here.mp3\nTitle1\n"
                  "File2=near.mp3\nFile3=sub/rel.mp3\n",
                  {{4, "the Title line has no \"=\": \"Title1\""}}},
        CheckCase{{"readerRejectsLinePls"},
                  "/lists/x.pls",
                  "[playlist]\nFile1=/music/here.mp3\nLength1\n",
                  {{3, "the Length line has no \"=\": \"Length1\""}}},
        CheckCase{{"notUtf8Pls"},
                  "/lists/x.pls",
                  "[playlist]\nFile1=/music/here.mp3\nTitle1=M\xFCller\nLength1=1\n",
                  {{3, "bytes that are not valid UTF-8 (read as Windows-1252)"}}},
        // XML formats
        CheckCase{{"xspf"},
                  "/lists/x.xspf",
                  kXspfHead + "<track><location>file:///music/here.mp3</location>"
                              "<duration>61000</duration></track>\n"
                              "<track><location>file:///music/gone%20now.mp3</location>"
                              "<duration>1000</duration></track>\n"
                              "<track><location>file:///music/here.mp3</location></track>\n"
                              "<track><location>http://radio.example/a.mp3</location>"
                              "<duration>1000</duration></track>\n"
                              "</trackList></playlist>\n",
                  {{4, "missing file \"/music/gone now.mp3\""},
                   {5, "unknown length"},
                   {5, "duplicate of line 3"}}},
        CheckCase{{"xspfNotWellFormed"},
                  "/lists/x.xspf",
                  kXspfHead + "<track><location>/music/gone.mp3</location></track>\n<track>\n"
                              "</trackList>\n",
                  {{3, "unknown length"},
                   {3, "missing file \"/music/gone.mp3\""},
                   {5, "mismatched tag"}}},
        CheckCase{{"wplRelativeWindowsPaths"},
                  "/lists/x.wpl",
                  "<?wpl version=\"1.0\"?>\n<smil><body><seq>\n"
                  "<media src=\"sub\\rel.mp3\"/>\n<media src=\"sub\\gone.mp3\"/>\n"
                  "</seq></body></smil>\n",
                  {{3, "unknown length"},
                   {4, "unknown length"},
                   {4, "missing file \"/lists/sub/gone.mp3\""}}},
        CheckCase{{"b4sFilePrefix"},
                  "/lists/x.b4s",
                  "<?xml version=\"1.0\" encoding='UTF-8' standalone=\"yes\"?>\n"
                  "<WinampXML><playlist num_entries=\"2\">\n"
                  "<entry Playstring=\"file:C:\\Music\\a.mp3\"><Length>1000</Length></entry>\n"
                  "<entry Playstring=\"file:/music/here.mp3\"><Length>2000</Length></entry>\n"
                  "</playlist></WinampXML>\n",
                  {{3, "missing file \"C:\\Music\\a.mp3\""}}},
        CheckCase{{"asx"},
                  "/lists/x.asx",
                  "<asx version=\"3.0\">\n<entry><title>Caf\xE9</title>"
                  "<ref href=\"/music/gone.mp3\"/></entry>\n</asx>\n",
                  {{2, "bytes that are not valid UTF-8 (read as Windows-1252)"},
                   {2, "unknown length"},
                   {2, "missing file \"/music/gone.mp3\""}}},
        // A byte-order mark says UTF-8 whatever the declaration says, as on the page.
        CheckCase{{"asxMarkOverDeclaredEncoding"},
                  "/lists/x.asx",
                  "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                  "<asx><entry><ref href=\"/music/caf\xC3\xA9.mp3\"/>"
                  "<duration value=\"1:00\"/></entry></asx>\n",
                  {}},
        // CUE: the tracks of one FILE share it; a late report keeps its line.
        CheckCase{{"cueSheet"},
                  "/lists/x.cue",
                  "PERFORMER \"X\"\nFILE \"gone.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"One\"\n"
                  "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    TITLE \"T\xF6"
                  "dlich\"\n"
                  "    INDEX 01 03:00:00\nFILE \"/music/here.mp3\" MP3\n  TRACK 03 AUDIO\n"
                  "    INDEX 01 00:00:00\n",
                  {{3, "missing file \"/lists/gone.wav\""},
                   {6, "unknown length"},
                   {7, "bytes that are not valid UTF-8 (read as Windows-1252)"},
                   {10, "unknown length"}}},
        // The whole file.
        CheckCase{
            {"wrongType"}, "/lists/x.txt", "/music/here.mp3\n", {{0, wrongPlaylistTypeText()}}},
        CheckCase{{"emptyPlaylist"}, "/lists/x.m3u", "", {}}),
    testing::caseName);

TEST(CheckFileTest, PlaylistThatCannotBeOpened) {
  MemoryPlatform platform;
  EXPECT_EQ(
      findingsOf(platform, "/lists/absent.m3u"),
      (std::vector<Finding>{{0, "cannot open \"/lists/absent.m3u\": No such file or directory"}}));
}

// Real playlists with faults that are known.
struct CorpusCheckCase : NamedCase {
  const char* file;
  std::vector<Finding> expected;  // with "@" for the corpus folder
};

class CorpusCheckTest : public ::testing::TestWithParam<CorpusCheckCase> {};

TEST_P(CorpusCheckTest, FindsKnownFaults) {
  // An empty folder name means the corpus is not present, and the test is skipped rather than
  // failed.
  const std::string corpus = testing::corpusFolder();
  if (corpus.empty()) GTEST_SKIP() << "no playlist corpus at " << QUILLORA_CORPUS_DIR;
  // A copy, since GetParam gives a const case and the messages are rewritten below.
  std::vector<Finding> expected = GetParam().expected;
  for (Finding& finding : expected) {
    // Only the first '@' in each message is replaced, by the absolute corpus folder, since missing
    // files are named by their resolved path.
    if (auto at = finding.message.find('@'); at != std::string::npos) {
      finding.message.replace(at, 1, corpus);
    }
  }
  // The corpus files are read through FakePlatform, not the in-memory platform the cases above
  // use.
  testing::FakePlatform platform;
  EXPECT_EQ(findingsOf(platform, corpus + "/" + GetParam().file), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorpusCheckTest,
    ::testing::Values(
        CorpusCheckCase{
            {"plsWithBadLengthAndMissingEntry"},
            "nightingale-media-player__nightingale-hacking__win_parse.pls",
            {{2, "missing file \"H:\\Media\\Music\\Aus\\2006-06-25 (Abstract, Techno, Punk).mp3\""},
             {6, "missing file \"c:\\foo1.mp3\""},
             {7, "the length \"blah\" is not a number"},
             {13, "missing file \"c:\\foo2.mp3\""},
             {14, "unknown length"},
             {18, "unknown length"},
             {20, "NumberOfEntries=5 but the playlist has 4 entries"}}},
        CorpusCheckCase{
            {"hlsManifest"},
            "videojs__m3u8-parser__mediaSequence.m3u8",
            {{2,
              "this is an HLS streaming manifest (#EXT-X-PLAYLIST-TYPE), not a playlist of "
              "tracks"},
             {6,
              "missing file \"/test/ts-files/tvy7/"
              "8a5e2822668b5370f4eb1438b2564fb7ab12ffe1-hi720.ts\""},
             {8,
              "missing file \"/test/ts-files/tvy7/"
              "56be1cef869a1c0cc8e38864ad1add17d187f051-hi720.ts\""},
             {10,
              "missing file \"/test/ts-files/tvy7/"
              "549c8c77f55f049741a06596e5c1e01dacaa46d0-hi720.ts\""},
             {12,
              "missing file \"/test/ts-files/tvy7/"
              "6cfa378684ffeb1c455a64dae6c103290a1f53d4-hi720.ts\""}}},
        CorpusCheckCase{{"latin1M3u"},
                        "mopidy__mopidy__encoding-ext.m3u",
                        {{2, "bytes that are not valid UTF-8 (read as Windows-1252)"},
                         {2, "unknown length"},
                         {2, "missing file \"@/\xE6\xF8\xE5.mp3\""},
                         {3, "bytes that are not valid UTF-8 (read as Windows-1252)"}}},
        CorpusCheckCase{{"extinfWithoutComma"},
                        "videojs__m3u8-parser__extinf.m3u8",
                        {{2,
                          "this is an HLS streaming manifest (#EXT-X-TARGETDURATION), not a "
                          "playlist of tracks"},
                         {6, "the #EXTINF line has no comma before the title: \"#EXTINF:10\""}}},
        CorpusCheckCase{{"relativeFileBesideIt"},
                        "clementine-player__Clementine__pls_one.pls",
                        {{2, "missing file \"@/filename with spaces.mp3\""}}}),
    testing::caseName);

// Every real playlist: findings come in line order, and a file the reader
// takes whole is never reported unreadable.
TEST(CorpusCheckTest, EveryRealPlaylistInLineOrder) {
  // Skipped, like the cases above, when no corpus is present.
  const std::string corpus = testing::corpusFolder();
  if (corpus.empty()) GTEST_SKIP() << "no playlist corpus at " << QUILLORA_CORPUS_DIR;
  int checked = 0;
  // directory_iterator gives no particular order, which does not matter since each file is checked
  // on its own.
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    // Files whose extension names no playlist type are skipped, so other files in the corpus
    // neither fail the test nor count.
    if (playlistTypeOf(name) == PlaylistType::Unknown) continue;
    // A new platform for each file, so nothing one check opened or saw carries into the next.
    testing::FakePlatform platform;
    // findingsOf also checks, for each real file, that the returned count matches the findings
    // delivered.
    const std::vector<Finding> found = findingsOf(platform, entry.path().string());
    // Neighbours are compared from index 1; equal lines pass, since one line may carry several
    // findings, as in the cases above.
    for (std::size_t i = 1; i < found.size(); ++i) {
      // The file name and the later message are printed so a failure points at the file and the
      // finding out of order.
      EXPECT_LE(found[i - 1].line, found[i].line) << name << ": " << found[i].message;
    }
    ++checked;
  }
  // Guards against a corpus folder that holds no playlists, which would let the loop pass without
  // checking anything.
  EXPECT_GT(checked, 0);
}

// A million entries of one file: two findings each, reported as they are
// found rather than gathered, so memory stays flat.
TEST(CheckSizeTest, MillionTracksStreamInOrder) {
  constexpr std::uint64_t kTracks = 1'000'000;
  MemoryPlatform platform;
  platform.files["/music/here.mp3"] = "";
  std::string playlist;
  for (std::uint64_t i = 0; i < kTracks; ++i) playlist += "/music/here.mp3\n";
  // Moved in, so the test does not keep a second copy of the 16-million-byte string.
  platform.files["/lists/big.m3u"] = std::move(playlist);
  // Counters filled in by the callback while the check runs, so nothing but these numbers is kept.
  std::uint64_t reported = 0, lastLine = 0, duplicates = 0;
  bool ordered = true;
  // Created after the playlist is built, so the 16-million-byte string does not count as growth
  // during the check.
  testing::PeakMemory memory;
  const std::uint64_t count =
      checkPlaylist(platform, "/lists/big.m3u", [&](const Finding& finding) {
        ++reported;
        // Once any finding comes before its predecessor's line, ordered stays false.
        ordered = ordered && finding.line >= lastLine;
        lastLine = finding.line;
        if (finding.message == "duplicate of line 1") ++duplicates;
      });
  EXPECT_EQ(count, reported);
  EXPECT_EQ(reported, 2 * kTracks - 1);
  EXPECT_EQ(duplicates, kTracks - 1);
  // The last line, 1,000,000, draws findings too, so it is the last line reported.
  EXPECT_EQ(lastLine, kTracks);
  EXPECT_TRUE(ordered);
  // Measured only where peak memory can be read and not under AddressSanitizer, which pads
  // allocations and so inflates growth; holding about two million findings, each with its own
  // text, would go well past 16 MiB.
  if (memory.available() && !testing::kAddressSanitizer) {
    EXPECT_LT(memory.growthMiB(), 16.0);
  }
}

}  // namespace

}  // namespace quillora
