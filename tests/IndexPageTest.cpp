/*
 * Checks the index page that lists playlist pages. totalsOf counts an M3U text into PlaylistTotals
 * with countTotals, and indexOf writes a whole index page for a list of IndexEntry into memory,
 * with the coloured settings and a title holding markup characters. The tests cover the summed
 * caption, each row's link, length and track count, escaped titles, and titles shared by several
 * pages. They also cover an empty index and how linkText percent-escapes page paths.
 */
#include "compiler/pages/IndexPage.h"

#include <gtest/gtest.h>

#include "compiler/readers/M3uReader.h"
#include "support/MemoryStreams.h"
#include "support/NamedCase.h"
#include "support/PageCheck.h"

namespace quillora {
namespace {

using namespace quillora::testing;

PlaylistTotals totalsOf(const std::string& m3u) {
  M3uReader reader;
  MemorySource source(m3u);
  return countTotals(reader, source);
}

// The page is read from the sink only after commit.
std::string indexOf(const std::vector<IndexEntry>& entries) {
  StringSink sink;
  LineWriter out(sink);
  writeIndexPage(out, check::coloredSettings(), "Playlists in <mine>", entries);
  out.commit();
  return sink.bytes;
}

// Lengths 245+75 = 320 s give 5:20; a -1 length is unknown, so Radio shows at least 1:00 and
// Streams at least 0:00. The caption adds 320+60+0 = 380 s, which is 6:20, over 2+2+1 = 5 tracks
// with 2 lengths unknown.
TEST(IndexPage, RowsLinkEachPageWithItsTotalsAndTheCaptionAddsThemUp) {
  const std::string page = indexOf({
      {"Road & Trip", "road trip.html", totalsOf("#EXTINF:245,A\na.mp3\n#EXTINF:75,B\nb.mp3\n"),
       "road trip.m3u"},
      {"Radio", "sub/radio#1.html", totalsOf("#EXTINF:-1,Stream\nhttp://x\n#EXTINF:60,C\nc\n"),
       "sub/radio#1.m3u"},
      {"Streams", "streams.html", totalsOf("#EXTINF:-1,Stream\nhttp://x\n"), "streams.m3u"},
  });
  EXPECT_NE(page.find("<title>Playlists in &lt;mine&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("<caption>3 playlists, 5 tracks, total length at least 6:20 (2 lengths "
                      "unknown)</caption>"),
            std::string::npos);
  // The space in the link becomes %20, while the title's & becomes &amp;.
  EXPECT_NE(page.find("<tr><td>1</td><td><a href=\"road%20trip.html\">Road &amp; Trip</a></td>"
                      "<td>5:20</td><td>2</td></tr>"),
            std::string::npos);
  // "At least" stands outside the cell's text, so sorting by length still works.
  EXPECT_NE(page.find("<tr><td>2</td><td><a href=\"sub/radio%231.html\">Radio</a></td>"
                      "<td class=\"least\">1:00</td><td>2</td></tr>"),
            std::string::npos);
  // No length known at all is "at least 0:00", marked as a partly known one.
  EXPECT_NE(page.find("<tr><td>3</td><td><a href=\"streams.html\">Streams</a></td>"
                      "<td class=\"least\">0:00</td><td>1</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("<label>Filter playlists <input type=\"search\"></label>"),
            std::string::npos);
}

// A title shared by several pages gets its playlist path in a place span, and a unique one gets
// none. With no playlist path, the page path without .html is shown, so b/mix.html becomes
// (b/mix).
TEST(IndexPage, PagesOfTheSameNameSayWhereTheyAre) {
  const PlaylistTotals one = totalsOf("#EXTINF:5,A\na.mp3\n");
  const std::string page = indexOf({
      {"dup", "dup.m3u.html", one, "dup.m3u"},
      {"dup", "dup.pls.html", one, "dup.pls"},
      {"dup", "sub/dup.html", one, "sub/dup.m3u"},
      {"Mix <1>", "a/mix.html", one, "a/Mix.m3u8"},
      {"Mix <1>", "b/mix.html", one, ""},
      {"single", "single.html", one, "single.m3u"},
  });
  for (const char* link :
       {"<a href=\"dup.m3u.html\">dup <span class=\"place\">(dup.m3u)</span></a>",
        "<a href=\"dup.pls.html\">dup <span class=\"place\">(dup.pls)</span></a>",
        "<a href=\"sub/dup.html\">dup <span class=\"place\">(sub/dup.m3u)</span></a>",
        "<a href=\"a/mix.html\">Mix &lt;1&gt; <span class=\"place\">(a/Mix.m3u8)</span></a>",
        "<a href=\"b/mix.html\">Mix &lt;1&gt; <span class=\"place\">(b/mix)</span></a>",
        "<a href=\"single.html\">single</a>"}) {
    EXPECT_NE(page.find(link), std::string::npos) << link;
  }
}

// With no rows the tbody is left out, yet the page still ends with a CR LF after its closing tag.
TEST(IndexPage, AnEmptyFolderGivesATableWithoutRows) {
  const std::string page = indexOf({});
  EXPECT_NE(page.find("<caption>0 playlists, 0 tracks, total length 0:00</caption>"),
            std::string::npos);
  EXPECT_EQ(page.find("<tbody>"), std::string::npos);
  EXPECT_TRUE(page.ends_with("</html>\r\n"));
}

struct LinkCase : NamedCase {
  std::string path;
  std::string link;
};

class LinkTextTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTextTest, KeepsPathCharactersAndEscapesTheRest) {
  EXPECT_EQ(linkText(GetParam().path), GetParam().link);
}

// Letters, digits, '/', '-', '_', '.' and '~' stay as they are. A space, '#', '?', '%', '"' and
// each byte of a UTF-8 character become %XX in upper-case hex, so é (C3 A9) becomes %C3%A9.
INSTANTIATE_TEST_SUITE_P(
    Paths, LinkTextTest,
    ::testing::Values(LinkCase{{"Plain"}, "sub/mix-1_a.b~.html", "sub/mix-1_a.b~.html"},
                      LinkCase{{"SpaceHashQuery"}, "a b#c?d.html", "a%20b%23c%3Fd.html"},
                      LinkCase{{"PercentAndQuote"}, "100%\"x\".html", "100%25%22x%22.html"},
                      LinkCase{{"Utf8Bytes"}, "caf\xC3\xA9.html", "caf%C3%A9.html"}),
    caseName);

}  // namespace
}  // namespace quillora
