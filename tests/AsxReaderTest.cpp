// The ASX reader: lenient about case, nesting and stray text, exact about
// which entries are tracks and what their fields are.
#include <gtest/gtest.h>

#include "support/NamedCase.h"

#include "ReaderCase.h"
#include "compiler/readers/AsxReader.h"
#include "compiler/text/TrackLength.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// A short name for the expected length of a track whose duration is missing or refused, so the
// case tables stay readable.
constexpr std::int64_t kNone = kUnknownLength;

// Each instance runs one ReadCase: a name, the playlist's bytes, the expected tracks (text, line,
// length, location) and, where given, the playlist's title.
class AsxReadTest : public ::testing::TestWithParam<ReadCase> {};
// expectReads runs AsxReader over the case's bytes and checks what it reports against the case.
TEST_P(AsxReadTest, ReportsTracks) { expectReads<AsxReader>(GetParam()); }

// The cases fix these rules. An entry's line is the one where its <entry tag starts, each of CR
// LF, CR and LF counting once, so "everyKindOfLineEnd" expects 2, 5 and 11. Author and title join
// as "author - title", and with no title the track takes the first ref's file name without
// extension. Durations read "00:03:25" as 205, "1:02:03.250" as 3723 and "75:00" as 4500, while
// "00:61:00", "3:60", a bare "225" and a bad first duration give kNone. The explicit lengths keep
// embedded NUL bytes that plain literals would cut off.
INSTANTIATE_TEST_SUITE_P(
    Asx, AsxReadTest,
    ::testing::Values(
        ReadCase{
            "mixedCaseAndUnmatchedEndTags",
            "<ASX VERSION=\"3.0\">\r\n<Title>John's Clips</Title>\r\n<AUTHOR>Not a track's"
            "</AUTHOR>\r\n<Entry ClientSkip = \"yes\">\r\n  <Abstract>About it</abstract>\r\n"
            "  <Author>John Smith</author>\r\n  <TITLE>Raging Tango</title>\r\n"
            "  <Ref HREF = \"http://x/Raging_Tango.mp3\"/>\r\n  <REF href=\"http://x/2.mp3\"/>\r\n"
            "</ENTRY>\r\n</asx>\r\n",
            {{"John Smith - Raging Tango", 4, kNone, "http://x/Raging_Tango.mp3"}},
            {"John's Clips"}},
        // CR LF, CR and LF, in texts, between a tag's attributes and inside
        // a quoted value: each entry's line counts them all alike.
        ReadCase{
            "everyKindOfLineEnd",
            "<asx>\r\n<entry><title>One\rline</title></entry>\n\r<entry\r\n"
            "  ><ref\nhref=\"a\r\nb.mp3\"/></entry>\r\r\n\n<entry><title>Three</title>"
            "</entry></asx>",
            {{"One line", 2, kNone, ""}, {"a b", 5, kNone, "a b.mp3"}, {"Three", 11, kNone, ""}}},
        ReadCase{"entriesInRepeatAndUnclosed",
                 "<asx version=\"3.0\">\n<repeat>\n<entry><title>One</title>\n"
                 "<entry><title>Two</title></entry>\n</repeat>\n<entry><title>Three</title>\n"
                 "</asx>\n<entry><title>After the end</title></entry>\n",
                 {{"One", 3, kNone, ""}, {"Two", 4, kNone, ""}, {"Three", 6, kNone, ""}}},
        ReadCase{"unclosedAtTheEndOfTheFile",
                 "<asx><entry><ref href=\"a.mp3\"/><entry><ref href='b c.wma'>",
                 {{"a", 1, kNone, "a.mp3"}, {"b c", 1, kNone, "b c.wma"}}},
        ReadCase{"entryRefIsNoTrack",
                 "<ASX VERSION=\"3.0\">\n<TITLE>Example</TITLE>\n"
                 "<ENTRYREF HREF=\"http://example.com/other.asx\" />\n</ASX>",
                 {},
                 {"Example"}},
        ReadCase{
            "strayTextAndComments",
            "<asx>\n<!-- <entry><title>commented out</title></entry> -->\n<entry>\n"
            "  some text\n  <ref href=\"file:///$PATH/MP3/01%20-%20Title%20Screen_pic.mp3\"/>\n"
            "  a < b, c > d\n</entry>\n<entry><ref href=\"http://uk3.example:8405/live\"/>"
            "</entry></asx>",
            {{"01 - Title Screen_pic", 3, kNone,
              "file:///$PATH/MP3/01%20-%20Title%20Screen_pic.mp3"},
             {"live", 8, kNone, "http://uk3.example:8405/live"}}},
        ReadCase{"entitiesAndReferences",
                 "<asx><entry><title>Caf&#233; &amp; &#x263A; &lt;b&gt; &QUOT;q&quot; &nbsp; "
                 "&#0; &#xD800; amp; &amp</title><author><![CDATA[Tom & <Jerry>]]></author>"
                 "<ref href=\"a.mp3?x=1&amp;y=2\"/></entry></asx>",
                 {{"Tom & <Jerry> - Caf\xC3\xA9 & \xE2\x98\xBA <b> \"q\" &nbsp; &#0; &#xD800; amp; "
                   "&amp",
                   1, kNone, "a.mp3?x=1&y=2"}}},
        ReadCase{"textFoldedMarkupDropped",
                 "<asx><entry><title>\n  A <b>bold</b>\t title &#10;split </title>"
                 "<author/><title>second</title></entry></asx>",
                 {{"A bold title split", 1, kNone, ""}}},
        ReadCase{"durations",
                 "<asx>\n<entry><duration value=\"00:03:25\"/></entry>\n"
                 "<entry><duration value=\"03:25.5\"/></entry>\n"
                 "<entry><duration value=\"1:02:03.250\"/></entry>\n"
                 "<entry><duration value=\"75:00\"/></entry>\n"
                 "<entry><duration value=\"00:61:00\"/></entry>\n"
                 "<entry><duration value=\"3:60\"/></entry>\n"
                 "<entry><duration value=\"225\"/></entry>\n"
                 "<entry><duration value=\"x\"/><duration value=\"00:00:09\"/></entry>\n"
                 "<entry><duration/></entry>\n</asx>",
                 {{"", 2, 205, ""},
                  {"", 3, 205, ""},
                  {"", 4, 3723, ""},
                  {"", 5, 4500, ""},
                  {"", 6, kNone, ""},
                  {"", 7, kNone, ""},
                  {"", 8, kNone, ""},
                  {"", 9, kNone, ""},
                  {"", 10, kNone, ""}}},
        ReadCase{"bytesPassWithoutADeclaredEncoding",
                 "<asx><entry><title>caf\xE9 \xC3\xA9</title></entry></asx>",
                 {{"caf\xE9 \xC3\xA9", 1, kNone, ""}}},
        ReadCase{
            "declaredWindows1252",
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<asx><entry>"
            "<title>caf\xE9 \x80 &#233;</title><ref href=\"\x93q\x94.mp3\"/></entry></asx>",
            {{"caf\xC3\xA9 \xE2\x82\xAC \xC3\xA9", 2, kNone, "\xE2\x80\x9Cq\xE2\x80\x9D.mp3"}}},
        ReadCase{"declaredUtf8PassesThrough",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<asx><entry><title>\xC3\xA9</title>"
                 "</entry></asx>",
                 {{"\xC3\xA9", 2, kNone, ""}}},
        ReadCase{"utf16WithMark",
                 std::string("\xFF\xFE<\0a\0s\0x\0>\0<\0e\0n\0t\0r\0y\0>\0<\0t\0i\0t\0l\0e\0>\0"
                             "\xE9\0<\0/\0t\0i\0t\0l\0e\0>\0",
                             48),
                 {{"\xC3\xA9", 1, kNone, ""}}},
        ReadCase{"aTitleOutsideAnEntryIsThePlaylistsOnly",
                 "<asx><title>First</title><title>Second</title><entry/><title>Late</title></asx>",
                 {{"", 1, kNone, ""}},
                 {"First"}}),
    caseName);

// Each instance runs one FailCase: a name, the playlist's bytes and the exact message expected.
class AsxFailTest : public ::testing::TestWithParam<FailCase> {};
// expectFails runs AsxReader over the bytes and expects failure with that message, line number
// included.
TEST_P(AsxFailTest, FailsWithLineAndReason) { expectFails<AsxReader>(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Asx, AsxFailTest,
    ::testing::Values(FailCase{"noAsxTag", "<entry><title>x</title></entry>\n",
                               "playlist line 1: not an ASX playlist"},
                      FailCase{"binary", std::string("0&\xB2u\x8E\0\0<\x01\xFF\n\0", 12),
                               "playlist line 1: not an ASX playlist"},
                      FailCase{"empty", "", "playlist line 1: not an ASX playlist"}),
    caseName);

}  // namespace
}  // namespace quillora
