// Whole pages, byte for byte: each fixture of tests/data/playlists compiled
// with the worked example's colours gives exactly its kept page, in either
// style.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/readers/PlaylistReaders.h"
#include "support/FakePlatform.h"
#include "support/KeptPages.h"
#include "support/ModernPageCheck.h"
#include "support/NamedCase.h"
#include "support/PageCheck.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// The name is the kept page's: tests/data/pages/NAME.
struct KeptPageCase : NamedCase {
  const char* playlist;  // under tests/data/playlists
  std::string_view footer = kQuilloraFooterStyle;
  const char* tableAlign = "center";
  PageStyle style = PageStyle::Classic;
  bool startTimes = false;
};

class KeptPageTest : public ::testing::TestWithParam<KeptPageCase> {};

// The page of a fixture, compiled with the worked example's colours.
std::string compiledPage(const KeptPageCase& page) {
  TempFolder folder;
  FakePlatform platform;
  PageSettings settings = check::coloredSettings();
  settings.tableAlign = page.tableAlign;
  settings.style = page.style;
  settings.startTimes = page.startTimes;
  settings.listPath = testDataPath(std::string("playlists/") + page.playlist);
  settings.savePath = folder / "page.html";

  const CompileResult result = compilePage(settings, page.footer, platform);

  EXPECT_EQ(result.outcome, CompileOutcome::Finished) << result.error;
  // Counted in the pass that wrote the page, as a pass of their own counts them.
  const std::unique_ptr<ByteSource> playlist = platform.openForReading(settings.listPath);
  EXPECT_EQ(result.totals, countTotals(*readerFor(playlistTypeOf(settings.listPath)), *playlist));
  return readFile(settings.savePath);
}

TEST_P(KeptPageTest, CompilesToTheKeptPage) {
  const std::string page = compiledPage(GetParam());
  EXPECT_EQ(differenceFromKeptPage(GetParam().name, page), "");
  if (GetParam().style == PageStyle::Modern) {
    PageSettings settings = check::coloredSettings();
    settings.tableAlign = GetParam().tableAlign;
    settings.startTimes = GetParam().startTimes;
    const check::ModernPageCheck result = check::checkModernPage(page, settings);
    EXPECT_TRUE(result.ok()) << result.error;
  }
}

TEST(KeptClassicPage, StartTimesLeaveTheClassicPageAsItWas) {
  // Start times belong to the modern page: chosen with the classic style
  // they change nothing.
  EXPECT_EQ(differenceFromKeptPage("typical.m3u.html", compiledPage({{"typical.m3u.html"},
                                                                     "typical.m3u",
                                                                     kQuilloraFooterStyle,
                                                                     "center",
                                                                     PageStyle::Classic,
                                                                     true})),
            "");
}

// A case is named by its kept page's file name, in letters, digits and "_".
std::string keptPageName(const ::testing::TestParamInfo<KeptPageCase>& kept) {
  std::string name = kept.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, KeptPageTest,
    ::testing::Values(
        // Extended M3U, CR LF: a comma in a title, every escaped character, hours.
        KeptPageCase{"typical.m3u.html", "typical.m3u"},
        // A UTF-8 mark, LF, CR and CR LF, IPTV attributes, comments and
        // options, plain media lines (local, Windows, URLs with escapes),
        // a fraction, an empty title, trailing blanks, no last line end.
        KeptPageCase{"mixed.m3u8.html", "mixed.m3u8"}, KeptPageCase{"utf16.m3u.html", "utf16.m3u"},
        // PLS with indented keys, "=" in a title, a stream, an empty title
        // and length; no table alignment chosen.
        KeptPageCase{"radio.pls.html", "radio.pls", kQuilloraFooterStyle, ""},
        // A length before its title closes a row that was never opened: the
        // page keeps the playlist's order.
        KeptPageCase{"length-first.pls.html", "length-first.pls"},
        KeptPageCase{"empty.m3u.html", "empty.m3u", kBriskoFooterStyle, "right"},
        // The modern page. Its own name, every escaped character in it and in
        // the titles, Windows-1252 and broken UTF-8, control characters and
        // noncharacters, a stream and a plain media line with unknown
        // lengths: start times up to the first of them.
        KeptPageCase{"modern.m3u.modern.html", "modern.m3u", kQuilloraFooterStyle, "center",
                     PageStyle::Modern, true},
        KeptPageCase{"typical.m3u.modern.html", "typical.m3u", kQuilloraFooterStyle, "left",
                     PageStyle::Modern},
        // PLS with streams and an empty title and length; no alignment.
        KeptPageCase{"radio.pls.modern.html", "radio.pls", kQuilloraFooterStyle, "",
                     PageStyle::Modern, true},
        // The length before its title belongs to that title's track.
        KeptPageCase{"length-first.pls.modern.html", "length-first.pls", kQuilloraFooterStyle,
                     "center", PageStyle::Modern, true},
        KeptPageCase{"empty.m3u.modern.html", "empty.m3u", kBriskoFooterStyle, "right",
                     PageStyle::Modern, true},
        // XSPF: creator and title joined, a title from a location, entities,
        // CDATA, folded white space, a fraction of a millisecond, a negative
        // duration, an empty track, the playlist's own fields left out.
        KeptPageCase{"typical.xspf.html", "typical.xspf"},
        // WPL, CR LF: attributes with entities, a smart playlist, a title
        // from a Windows path.
        KeptPageCase{"typical.wpl.html", "typical.wpl"},
        // B4S: "file:" cut from the Playstring, a name over two lines, hours.
        KeptPageCase{"winamp.b4s.html", "winamp.b4s"},
        // ASX, CR LF: names in mixed case, <repeat>, an entry left open, stray
        // text, references, an <entryref> that is no track.
        KeptPageCase{"radio.asx.html", "radio.asx"},
        // CUE, CR LF: two files, the sheet's performer and a track's own, text
        // after a closing quote, a pre-gap, a data track with the performer alone.
        KeptPageCase{"album.cue.html", "album.cue"},
        // The modern page of a format that names its playlist and gives
        // milliseconds: the name from <title>, totals cut to seconds.
        KeptPageCase{"typical.xspf.modern.html", "typical.xspf", kQuilloraFooterStyle, "center",
                     PageStyle::Modern, true}),
    keptPageName);

}  // namespace
}  // namespace quillora
