// The CUE sheet reader: titles from PERFORMER and TITLE, locations from FILE,
// lengths from the INDEX 01 positions, and the sheets that real rippers write.
#include <gtest/gtest.h>

#include "support/NamedCase.h"

#include "ReaderCase.h"
#include "compiler/readers/CueReader.h"
#include "compiler/text/TrackLength.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// kNone is what the cases expect whenever a length cannot be measured. That covers a track with no
// later INDEX 01 in its file, and one whose own or next INDEX 01 has 60 seconds, 75 frames, extra
// text, a lone number or an overflowing minute field. It also covers a position earlier than the
// track's own, as in malformedAndBackwardTimes. There, 200:00:00 to 200:00:74 still gives 0.
constexpr std::int64_t kNone = kUnknownLength;

// Each ReadCase holds a sheet's text and the tracks expected, in order. A track is its title, the
// number of its TRACK line, its length in seconds and its location. A case may also give an album
// title, taken from the first TITLE before any TRACK.
class CueReadTest : public ::testing::TestWithParam<ReadCase> {};
// One test body serves every case; only the reader type here is specific to CUE sheets.
TEST_P(CueReadTest, ReportsTracks) { expectReads<CueReader>(GetParam()); }

// Lengths are differences of INDEX 01 positions at 75 frames a second, cut to whole seconds. In
// oneFile, 11:03:00 is 49725 frames and 06:35:74 is 29699, so New Pony gets 20026/75, which is
// 267, and Changing gets 29699/75, which is 395. INDEX 00 is ignored, as is a second INDEX 01 in
// one track. An empty TITLE or PERFORMER counts as absent, so the file name's stem stands in as
// the title.
INSTANTIATE_TEST_SUITE_P(
    Cue, CueReadTest,
    ::testing::Values(
        ReadCase{"oneFile",
                 "REM GENRE Rock\r\nPERFORMER \"Bob Dylan\"\r\nTITLE \"Street Legal\"\r\n"
                 "FILE \"Side A.wv\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"Changing\"\r\n"
                 "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE \"New Pony\"\r\n"
                 "    PERFORMER \"Guest\"\r\n    INDEX 00 06:33:00\r\n    INDEX 01 06:35:74\r\n"
                 "  TRACK 03 AUDIO\r\n    TITLE \"Baby, Stop\"\r\n    INDEX 01 11:03:00\r\n",
                 {{"Bob Dylan - Changing", 5, 395, "Side A.wv"},
                  {"Guest - New Pony", 8, 267, "Side A.wv"},
                  {"Bob Dylan - Baby, Stop", 13, kNone, "Side A.wv"}},
                 {"Street Legal"}},
        ReadCase{"firstValueCountsEmptyIsAbsent",
                 "FILE a.wav WAVE\nTRACK 1 AUDIO\nPERFORMER \"\"\nTITLE \"\"\nTITLE \"One\"\n"
                 "TITLE \"Again\"\nPERFORMER \"P\"\nPERFORMER \"Q\"\nINDEX 01 00:00:00\n"
                 "INDEX 01 00:30:00\nTRACK 2 AUDIO\nINDEX 01 01:00:00\n",
                 {{"P - One", 2, 60, "a.wav"}, {"a", 11, kNone, "a.wav"}}},
        ReadCase{"keywordsAndValues",
                 "performer \"Sheet\"\nfile \"x.flac\" FLAC\n\ttrack 01 audio\n"
                 "\t\ttitle \"Quoted\" and what follows\n\t\tindex 01 00:00:00\n"
                 "Track 02 Audio\n  TiTlE Unquoted  words  \n  InDeX 01 00:10:00\n"
                 "TRACK 03 AUDIO\n  TITLE \"Unclosed \ttab\n  TITLEX \"not a keyword\"\n"
                 "  INDEX 01 00:15:00\n",
                 {{"Sheet - Quoted", 3, 10, "x.flac"},
                  {"Sheet - Unquoted words", 6, 5, "x.flac"},
                  {"Sheet - Unclosed tab", 9, kNone, "x.flac"}}},
        ReadCase{"fileNames",
                 "FILE files/longer one.mp3 WAVE\nTRACK 01 AUDIO\nFILE bare.mp3\nTRACK 02 AUDIO\n"
                 "FILE \"C:\\Rips\\Album\\03 Song.flac\" WAVE\nTRACK 03 AUDIO\n"
                 "FILE \"http://x/a%20b.mp3\" MP3\nTRACK 04 AUDIO\n",
                 {{"longer one", 2, kNone, "files/longer one.mp3"},
                  {"bare", 4, kNone, "bare.mp3"},
                  {"03 Song", 6, kNone, "C:\\Rips\\Album\\03 Song.flac"},
                  {"a b", 8, kNone, "http://x/a%20b.mp3"}}},
        ReadCase{"severalFiles",
                 "FILE one.mp3 WAVE\nPERFORMER \"Artist One\"\nTITLE \"Album One\"\n"
                 "TRACK 01 AUDIO\nTITLE \"A1\"\nINDEX 01 00:01:00\nTRACK 02 AUDIO\nTITLE \"A2\"\n"
                 "INDEX 01 05:03:68\nFILE two.mp3 WAVE\nPERFORMER \"Artist Two\"\n"
                 "TITLE \"Album Two\"\nTRACK 01 AUDIO\nTITLE \"B1\"\nPERFORMER \"Artist X\"\n"
                 "INDEX 01 00:00:12\nTRACK 02 AUDIO\nTITLE \"B2\"\nINDEX 01 04:00:13\n",
                 {{"Artist One - A1", 4, 302, "one.mp3"},
                  {"Artist One - A2", 7, kNone, "one.mp3"},
                  {"Artist X - B1", 13, 240, "two.mp3"},
                  {"Artist Two - B2", 17, kNone, "two.mp3"}},
                 {"Album One"}},
        ReadCase{"indexAfterTheNextFile",
                 "FILE \"1.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"First\"\nINDEX 01 00:00:00\n"
                 "TRACK 02 AUDIO\nTITLE \"Second\"\nINDEX 00 04:22:70\nFILE \"2.wav\" WAVE\n"
                 "INDEX 01 00:00:00\nTRACK 03 AUDIO\nTITLE \"Third\"\nINDEX 01 03:00:00\n"
                 "TRACK 04 MODE1/2352\nTITLE \"Data\"\nINDEX 00 05:00:00\n",
                 {{"First", 2, kNone, "1.wav"},
                  {"Second", 5, 180, "2.wav"},
                  {"Third", 10, kNone, "2.wav"},
                  {"Data", 13, kNone, "2.wav"}}},
        ReadCase{"malformedAndBackwardTimes",
                 "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
                 "INDEX 01 00:60:00\nTRACK 03 AUDIO\nINDEX 01 01:00:00\nTRACK 04 AUDIO\n"
                 "INDEX 01 00:30:00\nTRACK 05 AUDIO\nINDEX 01 00:40:75\nTRACK 06 AUDIO\n"
                 "INDEX 01 00:50:00 12\nTRACK 07 AUDIO\nINDEX 01 1\nTRACK 08 AUDIO\n"
                 "INDEX 01 200:00:00\nTRACK 09 AUDIO\nINDEX 01 200:00:74\nTRACK 10 AUDIO\n"
                 "INDEX 01 99999999999999999:00:00\n",
                 {{"a", 2, kNone, "a.wav"},
                  {"a", 4, kNone, "a.wav"},
                  {"a", 6, kNone, "a.wav"},
                  {"a", 8, kNone, "a.wav"},
                  {"a", 10, kNone, "a.wav"},
                  {"a", 12, kNone, "a.wav"},
                  {"a", 14, kNone, "a.wav"},
                  {"a", 16, 0, "a.wav"},
                  {"a", 18, kNone, "a.wav"},
                  {"a", 20, kNone, "a.wav"}}},
        ReadCase{"tracksWithoutIndexOrFile",
                 "TITLE \"No files\"\nTRACK 01 AUDIO\nTITLE \"Loose\"\nTRACK 02 AUDIO\n"
                 "INDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 00:02:00\n",
                 {{"Loose", 2, kNone, ""}, {"", 4, 2, ""}, {"", 6, kNone, ""}},
                 {"No files"}},
        ReadCase{
            "noTracks", "REM nothing\r\nTITLE \"Empty\"\r\nFILE x.wav WAVE\r\n", {}, {"Empty"}},
        ReadCase{"markAndOtherBytes",
                 "\xEF\xBB\xBFPERFORMER \"\xD6\xDC\"\rFILE \"caf\xE9.wav\" WAVE\rTRACK 01 AUDIO\r"
                 "TITLE \"S\xC3\xB1 <b>&amp;\"\r",
                 {{"\xD6\xDC - S\xC3\xB1 <b>&amp;", 3, kNone, "caf\xE9.wav"}}}),
    caseName);

// One byte over 1 MiB (1048577 characters), the shortest value that counts as longer than each
// bound.
const std::string kLong(1024 * 1024 + 1, 'x');

// Each FailCase gives a sheet and the exact message expected, which names the line of the value
// that is too long.
class CueFailTest : public ::testing::TestWithParam<FailCase> {};
TEST_P(CueFailTest, AKeptValuePastItsBoundFails) { expectFails<CueReader>(GetParam()); }

// TITLE, PERFORMER and FILE each have their own bound, and each message names the keyword that
// broke it.
INSTANTIATE_TEST_SUITE_P(
    Cue, CueFailTest,
    ::testing::Values(FailCase{"title", "TRACK 01 AUDIO\nTITLE \"" + kLong + "\"\n",
                               "playlist line 2: the TITLE is longer than 1 MiB"},
                      FailCase{"performer", "\nPERFORMER " + kLong + "\n",
                               "playlist line 2: the PERFORMER is longer than 1 MiB"},
                      FailCase{"file", "FILE \"" + kLong + "\" WAVE\nTRACK 01 AUDIO\n",
                               "playlist line 1: the FILE is longer than 1 MiB"}),
    caseName);

}  // namespace
}  // namespace quillora
