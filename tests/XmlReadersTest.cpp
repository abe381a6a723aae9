// The XML playlist readers (XSPF, WPL, B4S): which elements and attributes
// make a row, how texts and durations are read, encodings, and the files
// that must fail.
#include <gtest/gtest.h>

#include "support/NamedCase.h"

#include "ReaderCase.h"
#include "compiler/readers/B4sReader.h"
#include "compiler/readers/WplReader.h"
#include "compiler/readers/XspfReader.h"
#include "compiler/text/TrackLength.h"
#include "support/HostileXml.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// Expected length of a row whose duration is missing or cannot be used.
constexpr std::int64_t kNone = kUnknownLength;

// Joins `times` copies of the text; a count of zero or less gives an empty string.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string xspf(const std::string& tracks, const std::string& head = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" "
         "xmlns=\"http://xspf.org/ns/0/\">\n" +
         head + "<trackList>\n" + tracks + "</trackList>\n</playlist>\n";
}

// UTF-16 little-endian with its mark, from ASCII text.
std::string utf16(const std::string& ascii) {
  // Starts with FF FE, the little-endian byte order mark. Each ASCII byte then becomes one code
  // unit with a zero high byte, which holds only for bytes below 0x80.
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// Each ReadCase carries a name, the file's bytes and the expected rows, written as shown title,
// line of the element's start, whole seconds and location, plus the playlist title where one is
// given. expectReads checks all of them against XspfReader.
class XspfReadTest : public ::testing::TestWithParam<ReadCase> {};
TEST_P(XspfReadTest, ReportsTracks) { expectReads<XspfReader>(GetParam()); }

// A title is "creator - title", or whichever of the two exists. Without either, it comes from the
// last part of the location with its extension dropped and %20 made a space; %25 stays as written,
// and a location with no file part is used whole. The first of each repeated field wins, white
// space is folded, and markup inside a title is reduced to its text. Durations are milliseconds
// cut to whole seconds: 1500.7 gives 1 and 999 gives 0, while negative, empty, colon, exponent or
// overflowing values give kNone.
INSTANTIATE_TEST_SUITE_P(
    Xspf, XspfReadTest,
    ::testing::Values(
        ReadCase{"creatorAndTitleJoined",
                 xspf("<track><location>http://x/01.ogg</location><title>Sunset</title>"
                      "<creator>Ammonite</creator><duration>191000</duration></track>\n"),
                 {{"Ammonite - Sunset", 4, 191, "http://x/01.ogg"}}},
        ReadCase{"eitherAlone",
                 xspf("<track><creator>Only Artist</creator></track>\n"
                      "<track><title>Only Title</title></track>\n"),
                 {{"Only Artist", 4, kNone, ""}, {"Only Title", 5, kNone, ""}}},
        ReadCase{"titleFromLocation",
                 xspf("<track><location>http://radio.example/live%20now.mp3</location></track>\n"
                      "<track><location>C:\\Music\\Old Song.wma</location></track>\n"
                      "<track><location>/music/100%25 Hits.flac</location></track>\n"
                      "<track><location>http://example.com/</location></track>\n"
                      "<track><location>http://x/%20spaced%09out%20.mp3</location></track>\n"),
                 {{"live now", 4, kNone, "http://radio.example/live%20now.mp3"},
                  {"Old Song", 5, kNone, "C:\\Music\\Old Song.wma"},
                  {"100%25 Hits", 6, kNone, "/music/100%25 Hits.flac"},
                  {"http://example.com/", 7, kNone, "http://example.com/"},
                  {"spaced out", 8, kNone, "http://x/%20spaced%09out%20.mp3"}}},
        ReadCase{"emptyTrackIsAnEmptyRow", xspf("<track/>\n"), {{"", 4, kNone, ""}}},
        ReadCase{"firstOccurrenceCounts",
                 xspf("<track><title>One</title><title>Two</title><location>a.mp3</location>"
                      "<location>b.mp3</location><duration>5000</duration>"
                      "<duration>9000</duration><creator/><creator>Late</creator></track>\n"),
                 {{"One", 4, 5, "a.mp3"}}},
        ReadCase{"whiteSpaceFolded",
                 xspf("<track>\n  <title>\n\t Morning \r\n  over\t\tTallinn  </title>\n"
                      "  <location>\n  http://x/a.mp3\n  </location>\n</track>\n"),
                 {{"Morning over Tallinn", 4, kNone, "http://x/a.mp3"}}},
        ReadCase{"textContentWithoutMarkup",
                 xspf("<track><title>A <b>bold <i>new</i></b> one</title>"
                      "<creator>Ain&apos;t &amp; &#039;Co&#x2019; <![CDATA[<x>]]></creator>"
                      "</track>\n"),
                 {{"Ain't & 'Co\xE2\x80\x99 <x> - A bold new one", 4, kNone, ""}}},
        ReadCase{"markupCharactersStayText",
                 xspf("<track><title>&lt;script&gt;alert(1)&lt;/script&gt; &quot;x&quot;</title>"
                      "</track>\n"),
                 {{"<script>alert(1)</script> \"x\"", 4, kNone, ""}}},
        ReadCase{"durationsInMilliseconds",
                 xspf("<track><duration>1500.7</duration></track>\n"
                      "<track><duration> +61000 </duration></track>\n"
                      "<track><duration>3600000</duration></track>\n"
                      "<track><duration>999</duration></track>\n"
                      "<track><duration>-5000</duration></track>\n"
                      "<track><duration>1:30</duration></track>\n"
                      "<track><duration></duration></track>\n"
                      "<track><duration>99999999999999999999</duration></track>\n"
                      "<track><duration>1e6</duration></track>\n"),
                 {{"", 4, 1, ""},
                  {"", 5, 61, ""},
                  {"", 6, 3600, ""},
                  {"", 7, 0, ""},
                  {"", 8, kNone, ""},
                  {"", 9, kNone, ""},
                  {"", 10, kNone, ""},
                  {"", 11, kNone, ""},
                  {"", 12, kNone, ""}}},
        ReadCase{"playlistFieldsStayOutOfTracks",
                 xspf("<track><location>x.mp3</location><extension application=\"a\">"
                      "<title>not this</title><creator>nor this</creator></extension></track>\n",
                      "<title> Road  Trip </title><creator>Someone</creator>"
                      "<location>bar</location>\n"),
                 {{"x", 5, kNone, "x.mp3"}},
                 {"Road Trip"}},
        ReadCase{"tracksOnlyInsideTheTrackList",
                 "<playlist><track><title>stray</title></track><trackList>"
                 "<track><title>kept</title></track></trackList>"
                 "<extension><trackList><track><title>nested</title></track></trackList>"
                 "</extension></playlist>",
                 {{"kept", 1, kNone, ""}}},
        ReadCase{"namespacesAndLetterCase",
                 "<x:playlist xmlns:x=\"http://xspf.org/ns/0/\"><x:trackList>\n"
                 "<x:track><x:title>Prefixed</x:title></x:track>\n"
                 "<Track><Title>Capitals</Title></Track>\n"
                 "</x:trackList></x:playlist>",
                 {{"Prefixed", 2, kNone, ""}, {"Capitals", 3, kNone, ""}}},
        ReadCase{"noTracks", xspf("", "<title>Empty</title>"), {}, {"Empty"}},
        ReadCase{"utf8Mark",
                 "\xEF\xBB\xBF" + xspf("<track><title>caf\xC3\xA9</title></track>\n"),
                 {{"caf\xC3\xA9", 4, kNone, ""}}},
        ReadCase{"declaredLatin1",
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<playlist><trackList>"
                 "<track><title>caf\xE9</title></track></trackList></playlist>",
                 {{"caf\xC3\xA9", 2, kNone, ""}}},
        ReadCase{"declaredWindows1252",
                 "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<playlist><trackList>"
                 "<track><title>\x93Quoted\x94 \x80 5</title></track></trackList></playlist>",
                 {{"\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x82\xAC 5", 2, kNone, ""}}},
        ReadCase{"utf16WithMark",
                 utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<playlist><trackList>\n"
                       "<track><title>Wide</title></track></trackList></playlist>"),
                 {{"Wide", 3, kNone, ""}}}),
    caseName);

// Entities declared in the file are expanded; those that point outside are
// left out, never read.
INSTANTIATE_TEST_SUITE_P(
    Entities, XspfReadTest,
    ::testing::Values(
        ReadCase{"internalEntity",
                 "<!DOCTYPE playlist [<!ENTITY band \"Simon &#38;#38; Garfunkel\">]>\n"
                 "<playlist><trackList><track><creator>&band;</creator></track></trackList>"
                 "</playlist>",
                 {{"Simon & Garfunkel", 2, kNone, ""}}},
        ReadCase{
            "externalEntityLeftOut", externalEntities("/etc/passwd"), {{"[]", 7, kNone, "a.mp3"}}},
        ReadCase{"externalDtdNotRead",
                 "<!DOCTYPE playlist SYSTEM \"http://example.com/x.dtd\">\n"
                 "<playlist><trackList><track><title>t &undeclared;</title>"
                 "</track></trackList></playlist>",
                 {{"t", 2, kNone, ""}}}),
    caseName);

// Each FailCase gives a name, the bytes and the exact failure text, "playlist line N: reason",
// that expectFails waits for from the reader.
class XspfFailTest : public ::testing::TestWithParam<FailCase> {};
TEST_P(XspfFailTest, FailsWithLineAndReason) { expectFails<XspfReader>(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Xspf, XspfFailTest,
    ::testing::Values(
        FailCase{"anotherRoot", "<?xml version=\"1.0\"?>\n\n<smil><body/></smil>",
                 "playlist line 3: not an XSPF playlist"},
        FailCase{"mismatchedTag",
                 "<playlist>\n<trackList>\n<track><title>x</Title></track>\n</trackList>"
                 "</playlist>",
                 "playlist line 3: mismatched tag"},
        FailCase{"undefinedEntity", "<playlist>\n<title>&nbsp;</title></playlist>",
                 "playlist line 2: undefined entity"},
        FailCase{"emptyFile", "", "playlist line 1: no element found"},
        FailCase{"cutShort", "<playlist><trackList>\n<track>", "playlist line 2: no element found"},
        FailCase{"textAfterTheRoot", "<playlist/>\nstray",
                 "playlist line 2: junk after document element"},
        FailCase{"multiByteEncodingNotKnown",
                 "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<playlist/>",
                 "playlist line 1: unknown encoding"},
        FailCase{"billionLaughsInATitle", billionLaughs("<title>&lol9;</title>"),
                 "playlist line 15: the text of <title> is longer than 1 MiB"},
        FailCase{"billionLaughsElsewhere", billionLaughs("<annotation>&lol9;</annotation>"),
                 "playlist line 15: limit on input amplification factor (from DTD and entities) "
                 "breached"},
        FailCase{"nestedTooDeep", "<playlist>" + repeated("<a>", 300),
                 "playlist line 1: elements nested more than 256 deep"}),
    caseName);

// WPL files go through WplReader with the same row checks.
class WplReadTest : public ::testing::TestWithParam<ReadCase> {};
TEST_P(WplReadTest, ReportsTracks) { expectReads<WplReader>(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Wpl, WplReadTest,
    ::testing::Values(
        ReadCase{
            "mediaAttributes",
            "<?wpl version=\"1.0\"?>\n<smil><head><title>Eurowizja</title></head><body>\n"
            "<seq><media src=\"D:\\Muzyka\\Can-linn &amp; Kasey.mp3\" trackTitle=\"Heartbeat\" "
            "trackArtist=\"Can-linn &amp; Kasey Smith\" duration=\"185364\" "
            "albumTitle=\"not shown\"/>\n"
            "<media src=\"expo2008\\Tina,  Antoine.wmv\"/>\n"
            "<media trackTitle=\"  Only\n\ttitle \" duration=\"-1\"/>\n"
            "</seq></body></smil>",
            {{"Can-linn & Kasey Smith - Heartbeat", 3, 185, "D:\\Muzyka\\Can-linn & Kasey.mp3"},
             {"Tina, Antoine", 4, kNone, "expo2008\\Tina, Antoine.wmv"},
             {"Only title", 5, kNone, ""}},
            {"Eurowizja"}},
        ReadCase{"everySeqSmartPlaylistsSkipped",
                 "<smil>\n<body>\n<seq><media src=\"a.wav\"/></seq>\n"
                 "<seq><smartPlaylist><querySet><media src=\"query.wav\"/></querySet>"
                 "</smartPlaylist></seq>\n<seq><media src=\"b.wav\">\n</media></seq>\n"
                 "<media src=\"outside a seq.wav\"/>\n</body>\n"
                 "<head><media src=\"in the head.wav\"/></head></smil>",
                 {{"a", 3, kNone, "a.wav"}, {"b", 5, kNone, "b.wav"}}},
        ReadCase{"emptyPlaylist",
                 "<?wpl version=\"1.0\"?>\n<smil><head><title></title></head><body><seq />"
                 "</body></smil>",
                 {}}),
    caseName);

// WPL failures: another root element, or Expat's own message for markup it cannot parse.
class WplFailTest : public ::testing::TestWithParam<FailCase> {};
TEST_P(WplFailTest, FailsWithLineAndReason) { expectFails<WplReader>(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Wpl, WplFailTest,
    ::testing::Values(FailCase{"anotherRoot", "<?wpl version=\"1.0\"?>\n<playlist/>",
                               "playlist line 2: not a WPL playlist"},
                      FailCase{"unquotedAttribute", "<smil>\n<body><seq><media src=a.mp3/>",
                               "playlist line 2: not well-formed (invalid token)"}),
    caseName);

// Expat places an error by where its blocks end, so a file that arrives in
// small pieces (a pipe, a slow disk) must still be parsed in whole blocks.
TEST(WplFailTest, SameErrorHoweverTheFileArrives) {
  const std::string junkAfterTheRoot = "<smil><body/></smil>\"/>\n<media src=\"x\"/>\n";
  // Delivery in one piece, one byte at a time and seven bytes at a time must all give the same
  // message.
  for (const std::size_t chunk : {SIZE_MAX, std::size_t{1}, std::size_t{7}}) {
    std::string failure;
    // 64 KiB is the read buffer, and the text of a failure is written into `failure`.
    readPlaylist<WplReader>(junkAfterTheRoot, chunk, 64 * 1024, &failure);
    EXPECT_EQ(failure, "playlist line 2: not well-formed (invalid token)")
        << "in pieces of " << chunk;
  }
}

// B4S entries go through B4sReader with the same row checks.
class B4sReadTest : public ::testing::TestWithParam<ReadCase> {};
TEST_P(B4sReadTest, ReportsTracks) { expectReads<B4sReader>(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    B4s, B4sReadTest,
    ::testing::Values(ReadCase{
        "entries",
        "<?xml version=\"1.0\" encoding='UTF-8' standalone=\"yes\"?>\n<WinampXML>\n"
        "<!-- Generated -->\n<playlist num_entries=\"4\" label=\"Work\">\n"
        "<entry Playstring=\"file:C:\\Mixes\\Chuck &amp; Roll.mp3\">\n"
        "<Name>Chuck &amp; Roll.mp3</Name>\n<Length>4537731</Length>\n</entry>\n"
        "<entry Playstring=\"http://198.81.31.133:80/stream/1\">\n"
        "<Name>Recorded Live (the journey\n                begins)\n</Name>\n</entry>\n"
        "<entry Playstring=\"FILE:\\CARDS\\Over The Hills.mp3\"><Length>289747.9</Length>"
        "</entry>\n<entry Playstring=\"local.MID\"/>\n"
        "</playlist>\n</WinampXML>\n",
        {{"Chuck & Roll.mp3", 5, 4537, "C:\\Mixes\\Chuck & Roll.mp3"},
         {"Recorded Live (the journey begins)", 9, kNone, "http://198.81.31.133:80/stream/1"},
         {"Over The Hills", 14, 289, "\\CARDS\\Over The Hills.mp3"},
         {"local", 15, kNone, "local.MID"}},
        {"Work"}}),
    caseName);

class B4sFailTest : public ::testing::TestWithParam<FailCase> {};
TEST_P(B4sFailTest, FailsWithLineAndReason) { expectFails<B4sReader>(GetParam()); }

INSTANTIATE_TEST_SUITE_P(B4s, B4sFailTest,
                         ::testing::Values(FailCase{"anotherRoot", "<playlist/>",
                                                    "playlist line 1: not a B4S playlist"}),
                         caseName);

}  // namespace
}  // namespace quillora
