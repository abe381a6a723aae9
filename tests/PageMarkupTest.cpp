// HTML escaping of the texts that go into the page.
#include "compiler/pages/PageMarkup.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/MemoryStreams.h"
#include "support/NamedCase.h"
#include "support/PageCheck.h"

namespace quillora {
namespace {

using check::escaped;

// The specials, bytes one bit away from them ('"' 0x22, '&' 0x26, '<' 0x3C,
// '>' 0x3E against '!', '#', '\'', '=', '?', ...), the same bytes with the
// high bit set, zero bytes and UTF-8.
const std::string kAlphabet =
    std::string("&<>\"!#$%'.:;=?\x00\x01\x02\x04", 18) + "\xA2\xA6\xBC\xBE\xC3\xA9 aZ";

struct EscapeCase : testing::NamedCase {
  std::string text;
  std::string escaped;
};

class HtmlEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscapeTest, ReplacesTheFourSpecials) {
  EXPECT_EQ(htmlEscape(GetParam().text), GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HtmlEscapeTest,
    ::testing::Values(EscapeCase{"empty", "", ""}, EscapeCase{"plain", "#3A7BD5", "#3A7BD5"},
                      EscapeCase{"each", "a&b<c>d\"e", "a&amp;b&lt;c&gt;d&quot;e"},
                      EscapeCase{"onlySpecials", "&<>\"&<>\"&",
                                 "&amp;&lt;&gt;&quot;&amp;&lt;&gt;&quot;&amp;"},
                      EscapeCase{"nearMisses", "!#%'=?\xA2\xA6\xBC\xBE", "!#%'=?\xA2\xA6\xBC\xBE"},
                      EscapeCase{"entityAlready", "&amp;", "&amp;amp;"},
                      EscapeCase{"utf8",
                                 "Caf\xC3\xA9 & Cr\xC3\xBC"
                                 "e",
                                 "Caf\xC3\xA9 &amp; Cr\xC3\xBC"
                                 "e"}),
    testing::caseName);

TEST(HtmlEscapeTest, AgreesWithTheRuleAtEveryPosition) {
  // Long texts are looked at several bytes at a time: every length and every
  // mix of specials and their neighbours must still give the rule's bytes.
  std::mt19937 random(4242);
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = kAlphabet[random() % kAlphabet.size()];
    ASSERT_EQ(htmlEscape(text), escaped(text)) << "text \"" << text << "\"";
  }
}

TEST(PageWriterTest, TitleCellHoldsTheEscapedTitleWhateverItsLength) {
  PageSettings settings;
  settings.tableColor = "#C0C0C0";
  std::mt19937 random(99);
  // Long titles go into the page in pieces: specials right at their edges.
  for (std::size_t length : {0, 1, 7, 8, 9, 4095, 4096, 4097, 10000}) {
    std::string title(length, ' ');
    for (char& c : title) c = kAlphabet[random() % kAlphabet.size()];
    for (std::size_t at : {4095, 4096, 8191, 8192}) {
      if (at < title.size()) title[at] = '"';
    }
    // A title too long for a reader to hold comes in pieces (moreTitle).
    for (std::size_t firstPiece : {length, length / 2, std::size_t{0}}) {
      for (std::size_t bufferSize : {1, 7, 64 * 1024}) {
        testing::StringSink sink;
        LineWriter out(sink, bufferSize);
        PageWriter page(out, settings);
        page.beginTrack(std::string_view(title).substr(0, firstPiece), 1);
        if (firstPiece != length) page.moreTitle(std::string_view(title).substr(firstPiece));
        page.trackLength(kUnknownLength);
        out.commit();
        const std::string& row = sink.bytes;
        const std::size_t titleCell = row.find("\r\n") + 2;  // after the number cell
        const std::string cell = "<td bgcolor=\"#C0C0C0\">" + escaped(title) + "</td>\r\n";
        EXPECT_EQ(row.substr(titleCell, cell.size()), cell)
            << "title of " << length << " bytes, buffer " << bufferSize << ", first piece "
            << firstPiece;
      }
    }
  }
}

}  // namespace
}  // namespace quillora
