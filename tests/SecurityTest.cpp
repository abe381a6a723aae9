// Hostile texts: titles and colour texts made to break out of the page's
// markup (script tags, quotes that end an attribute, event handlers). Every
// one must reach the page HTML-escaped, so the page holds no tag and no
// attribute of theirs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "fastcompile/Brisko.h"
#include "settings/SettingsFile.h"
#include "support/FakePlatform.h"
#include "support/HostileXml.h"
#include "support/MemoryPlatform.h"
#include "support/NamedCase.h"
#include "support/PageCheck.h"
#include "support/RecordedBoxes.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// Tests pair check.rows[i] with entry i, so the order here is the order of the rows. Each entry
// tries a different way out: closing a quote or a tag, leaving the table, or adding a handler or a
// link. The pre-escaped entry must be escaped again, so "&lt;" reaches the page as "&amp;lt;" and
// reads back as the text "&lt;".
const std::vector<std::string> kHostileTitles = {
    "<script>alert(1)</script>",
    "\"><script>alert(document.cookie)</script>",
    "<img src=x onerror=alert(1)>",
    "x\" onmouseover=\"alert(1)",
    "' onerror='alert(1)",
    "</td></tr></table><iframe src=\"javascript:alert(1)\">",
    "&lt;script&gt; already escaped &amp; &#60;",
    "<!-- comment --><![CDATA[x]]>",
    "<a href=\"http://evil.example/\">click</a>",
};

// Every colour field and tableAlign carries its own break-out, so one compile tests each attribute
// the page builds from settings. Both paths live on the in-memory platform, and tests for other
// list types replace listPath after calling this.
PageSettings hostileSettings() {
  PageSettings settings;
  settings.listPath = "/memory/list.m3u";
  settings.savePath = "/memory/page.html";
  settings.bgColor = "#000000\"><script>alert('bg')</script>";
  settings.textColor = "#FFFFFF\" onload=\"alert(1)";
  settings.hlColor = "red' onerror='alert(2)";
  settings.hltextColor = "<img src=x onerror=alert(3)>";
  settings.tableColor = "\"><style>body{display:none}</style><x \"";
  settings.tableAlign = "center\"><script>alert(4)</script>";
  return settings;
}

// The tags and attributes of the page markup; anything else came from input.
struct Markup {
  std::vector<std::string> tags;
  std::vector<std::string> attributes;
  std::string error;
};

// Every literal '<' in escaped output is real markup, so the scan takes each span from '<' to the
// next '>' as one tag, e.g. `<td align="center">` gives tag "td" and attribute "align". It stops
// at the first piece it cannot read and records why, keeping the tags found before it.
Markup scanMarkup(const std::string& page) {
  Markup markup;
  std::size_t at = 0;
  while ((at = page.find('<', at)) != std::string::npos) {
    const std::size_t end = page.find('>', at);
    if (end == std::string::npos) {
      markup.error = "a '<' without '>'";
      return markup;
    }
    std::string tag = page.substr(at + 1, end - at - 1);
    std::size_t i = 0;
    while (i < tag.size() && tag[i] != ' ') ++i;
    markup.tags.push_back(tag.substr(0, i));
    // name="value" pairs; a value holds no quote.
    while (i < tag.size()) {
      while (i < tag.size() && tag[i] == ' ') ++i;
      std::size_t equals = tag.find('=', i);
      // Each attribute must be `name="`. An unquoted or single-quoted one, such as `onerror='x'`,
      // fails the scan instead of going uncounted.
      if (equals == std::string::npos || equals + 1 >= tag.size() || tag[equals + 1] != '"') {
        markup.error = "a malformed attribute in <" + tag + ">";
        return markup;
      }
      markup.attributes.push_back(tag.substr(i, equals - i));
      // An escaped value holds &quot; and never a raw quote, so the next double quote ends it. A
      // leaked quote would end the value early and make the rest read as further attributes.
      std::size_t close = tag.find('"', equals + 2);
      if (close == std::string::npos) {
        markup.error = "an unclosed attribute value in <" + tag + ">";
        return markup;
      }
      i = close + 1;
    }
    at = end + 1;
  }
  return markup;
}

// A fatal assertion in a void helper returns only from the helper, so the failed ASSERT_EQ skips
// the checks below while the calling test goes on.
void expectNoForeignMarkup(const std::string& page) {
  const Markup markup = scanMarkup(page);
  ASSERT_EQ(markup.error, "");
  // This is the full set of tag and attribute names the page writer may emit; a name outside it
  // can only have come from a title or a colour.
  const std::set<std::string> tags{"html",   "/html", "body", "/body", "center", "/center", "table",
                                   "/table", "tr",    "/tr",  "td",    "/td",    "b",       "/b",
                                   "font",   "/font", "div",  "/div",  "a",      "/a"};
  const std::set<std::string> attributes{"bgcolor",     "text",  "link",  "align", "border",
                                         "cellspacing", "color", "style", "href"};
  for (const auto& tag : markup.tags) EXPECT_TRUE(tags.contains(tag)) << "tag <" << tag << ">";
  for (const auto& name : markup.attributes) {
    EXPECT_TRUE(attributes.contains(name)) << "attribute " << name;
  }
  // One link only: the credit line's.
  EXPECT_EQ(std::count(markup.tags.begin(), markup.tags.end(), "a"), 1);
  // Handler words may stand inside a double-quoted value as text (a single
  // quote ends nothing there); after a double quote they would be attributes.
  for (const char* word : {"<script", "<img", "<iframe", "<style", "<!--", "<x ", "\" onerror",
                           "onload=\"", "onmouseover=\""}) {
    // This textual check catches what the scan could miss, e.g. the "<x " that tableColor ends
    // with.
    EXPECT_EQ(page.find(word), std::string::npos) << word;
  }
}

// Each of the nine titles gets its own #EXTINF entry, and a last entry without one takes its title
// from the file name less ".mp3". That makes ten rows.
TEST(Security, HostileM3uTitlesAndColoursAddNoMarkup) {
  std::string playlist = "#EXTM3U\n";
  // Every entry names the same x.mp3, and the row count shows that repeated paths still each give
  // a row.
  for (const auto& title : kHostileTitles) playlist += "#EXTINF:61," + title + "\nx.mp3\n";
  playlist += "\"><img src=x onerror=alert(1)>.mp3\n";  // a track without #EXTINF
  MemoryPlatform platform;
  const PageSettings settings = hostileSettings();
  platform.files[settings.listPath] = playlist;
  ASSERT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::Finished);
  const std::string& page = platform.files[settings.savePath];

  // checkPage decodes the page's escaping, so rows compare with the raw titles.
  const auto check = check::checkPage(page, settings, kQuilloraFooterStyle, check::RowRule::M3u);
  ASSERT_TRUE(check.ok()) << check.error;
  ASSERT_EQ(check.rows.size(), kHostileTitles.size() + 1);
  for (std::size_t i = 0; i < kHostileTitles.size(); ++i) {
    EXPECT_EQ(check.rows[i].title, kHostileTitles[i]);  // shown as text, exactly
  }
  EXPECT_EQ(check.rows.back().title, "\"><img src=x onerror=alert(1)>");
  expectNoForeignMarkup(page);
  // Inside the double-quoted bgcolor only the double quote and the angle brackets turn into
  // entities; the single quotes of alert('bg') stay as they are.
  EXPECT_NE(
      page.find("<body bgcolor=\"#000000&quot;&gt;&lt;script&gt;alert('bg')&lt;/script&gt;\""),
      std::string::npos);
  EXPECT_NE(page.find("&amp;lt;script&amp;gt; already escaped &amp;amp; &amp;#60;"),
            std::string::npos);
}

// The PLS keys are numbered from 1 (Title1, Length1, ...). Every Length value starts with -1 and
// carries a script tag.
TEST(Security, HostilePlsTitlesAndLengthsAddNoMarkup) {
  std::string playlist = "[playlist]\n";
  int n = 0;
  for (const auto& title : kHostileTitles) {
    ++n;
    playlist += "Title" + std::to_string(n) + "=" + title + "\nLength" + std::to_string(n) +
                "=-1 <script>x</script>\n";
  }
  MemoryPlatform platform;
  PageSettings settings = hostileSettings();
  settings.listPath = "/memory/list.pls";
  platform.files[settings.listPath] = playlist;
  ASSERT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::Finished);
  const std::string& page = platform.files[settings.savePath];
  const auto check = check::checkPage(page, settings, kQuilloraFooterStyle, check::RowRule::Pls);
  ASSERT_TRUE(check.ok()) << check.error;
  ASSERT_EQ(check.rows.size(), kHostileTitles.size());
  for (std::size_t i = 0; i < kHostileTitles.size(); ++i) {
    EXPECT_EQ(check.rows[i].title, kHostileTitles[i]);
    // The length column is expected empty for every row, so none of the Length text reaches the
    // page.
    EXPECT_EQ(check.rows[i].length, "");
  }
  expectNoForeignMarkup(page);
}

// A wrong type writes no page at all, so hostile colours reach none.
TEST(Security, AWrongTypeWritesNoPageForHostileColours) {
  // With a .txt list the compile ends in WrongType before any colour is used.
  MemoryPlatform platform;
  PageSettings settings = hostileSettings();
  settings.listPath = "/memory/list.txt";
  platform.files[settings.listPath] = "<script>";
  EXPECT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::WrongType);
  // The save path was never seeded, so its absence shows that nothing was written there, and the
  // empty commits show that nothing was committed.
  EXPECT_FALSE(platform.files.contains(settings.savePath));
  EXPECT_TRUE(platform.commits.empty());
}

// The newer formats: the hostile titles as each format writes them, its own
// markup escaped, so that the reader gives them back as they are.
struct HostileFormat : NamedCase {
  // This is the list name whose ending picks the format. playlist builds that format's hostile
  // text.
  const char* listPath;
  std::string (*playlist)();
  bool exactTitles;  // false where the format cannot hold every title whole
};

// The XML formats escape each title with check::escaped, so their reader decodes it back to the
// raw text, which the page must then escape again.
std::string hostileXspf() {
  std::string out = "<playlist><trackList>";
  for (const auto& title : kHostileTitles) {
    out += "<track><title>" + check::escaped(title) + "</title></track>";
  }
  return out + "</trackList></playlist>";
}

std::string hostileWpl() {
  std::string out = "<smil><body><seq>";
  for (const auto& title : kHostileTitles) {
    // WPL holds the title in an attribute, and the duration is an escaped `<b>` instead of a
    // number.
    out += "<media trackTitle=\"" + check::escaped(title) + "\" duration=\"&lt;b&gt;\"/>";
  }
  return out + "</seq></body></smil>";
}

std::string hostileB4s() {
  std::string out = "<WinampXML><playlist>";
  for (const auto& title : kHostileTitles) {
    out += "<entry><Name>" + check::escaped(title) + "</Name></entry>";
  }
  return out + "</playlist></WinampXML>";
}

std::string hostileAsx() {
  std::string out = "<asx>";
  for (const auto& title : kHostileTitles) {
    out += "<entry><title>" + check::escaped(title) + "</title></entry>";
  }
  return out + "</asx>";
}

std::string hostileCue() {
  // The title values are written raw and unquoted, the file name carries markup, and every track
  // is numbered 01.
  std::string out = "FILE \"<img src=x onerror=alert(1)>.wav\" WAVE\n";
  for (const auto& title : kHostileTitles) out += "TRACK 01 AUDIO\nTITLE " + title + "\n";
  // TRACK 99 has no TITLE, so the CUE page has one more row than there are titles.
  return out + "TRACK 99 AUDIO\n";  // titled by its file
}

class HostileFormatTest : public ::testing::TestWithParam<HostileFormat> {};

TEST_P(HostileFormatTest, TitlesAddNoMarkup) {
  MemoryPlatform platform;
  PageSettings settings = hostileSettings();
  settings.listPath = GetParam().listPath;
  platform.files[settings.listPath] = GetParam().playlist();
  ASSERT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::Finished);
  const std::string& page = platform.files[settings.savePath];
  // Every format is checked under the M3U row rule.
  const auto check = check::checkPage(page, settings, kQuilloraFooterStyle, check::RowRule::M3u);
  ASSERT_TRUE(check.ok()) << check.error;
  // ASSERT_GE is used because CUE gives an extra row.
  ASSERT_GE(check.rows.size(), kHostileTitles.size());
  if (GetParam().exactTitles) {
    for (std::size_t i = 0; i < kHostileTitles.size(); ++i) {
      EXPECT_EQ(check.rows[i].title, kHostileTitles[i]);
    }
  }
  expectNoForeignMarkup(page);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, HostileFormatTest,
    ::testing::Values(HostileFormat{"xspf", "/memory/list.xspf", hostileXspf, true},
                      HostileFormat{"wpl", "/memory/list.wpl", hostileWpl, true},
                      HostileFormat{"b4s", "/memory/list.b4s", hostileB4s, true},
                      HostileFormat{"asx", "/memory/list.asx", hostileAsx, true},
                      // A CUE value cannot hold a double quote whole.
                      HostileFormat{"cue", "/memory/list.cue", hostileCue, false}),
    caseName);

// An XSPF that names a file outside as an entity: the file is never read.
TEST(Security, AnExternalEntityIsNeverRead) {
  // This test uses real files in a temporary folder through FakePlatform, so a real read of
  // secret.txt could happen if the reader followed the entity.
  quillora::testing::TempFolder folder;
  quillora::testing::writeFile(folder / "secret.txt", "top secret");
  FakePlatform platform;
  PageSettings settings = check::coloredSettings();
  settings.listPath = folder / "list.xspf";
  settings.savePath = folder / "page.html";
  quillora::testing::writeFile(settings.listPath, externalEntities(folder / "secret.txt"));
  ASSERT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::Finished);
  const std::string page = quillora::testing::readFile(settings.savePath);
  // The secret text must appear nowhere in the page.
  EXPECT_EQ(page.find("top secret"), std::string::npos);
  const auto check = check::checkPage(page, settings, kQuilloraFooterStyle, check::RowRule::M3u);
  ASSERT_TRUE(check.ok()) << check.error;
  ASSERT_EQ(check.rows.size(), 1u);
  EXPECT_EQ(check.rows[0].title, "[]");
}

// Entities that would grow to gigabytes stop at expat's bound, at once, with
// the line; the old page stays.
TEST(Security, BillionLaughsFailCleanlyAndKeepThePage) {
  // The compile is expected to fail at the line the error names, with expat's own message.
  MemoryPlatform platform;
  PageSettings settings = check::coloredSettings();
  settings.listPath = "/memory/list.xspf";
  settings.savePath = "/memory/page.html";
  platform.files[settings.listPath] = billionLaughs("<annotation>&lol9;</annotation>");
  // The page is seeded before the compile so that an unchanged "old page" shows the failed run
  // neither replaced nor removed it.
  platform.files[settings.savePath] = "old page";
  const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
  EXPECT_EQ(result.outcome, CompileOutcome::Failed);
  EXPECT_EQ(result.error,
            "playlist line 15: limit on input amplification factor (from DTD and entities) "
            "breached");
  EXPECT_EQ(platform.files[settings.savePath], "old page");
  EXPECT_TRUE(platform.commits.empty());
}

// From the files on disk to the page on disk, as brisko runs: a hostile
// settings file and a hostile UTF-16 playlist.
TEST(Security, BriskoEscapesAHostileSettingsFileAndPlaylist) {
  // The whole brisko run is tested: it finds Quillora.cfg in platform.folder, reads the list named
  // there, and writes the page.
  quillora::testing::TempFolder folder;
  SettingsValues values;
  values.page.listPath = folder / "list.m3u";
  values.page.savePath = folder / "page.html";
  const PageSettings hostile = hostileSettings();
  values.page.bgColor = hostile.bgColor;
  values.page.textColor = hostile.textColor;
  values.page.hlColor = hostile.hlColor;
  values.page.hltextColor = hostile.hltextColor;
  // tableAlign is left out because the settings file keeps alignment only as the three ali flags.
  values.page.tableColor = hostile.tableColor;
  quillora::testing::writeFile(folder / "Quillora.cfg", settingsText(values));
  // The FF FE mark is followed by each ASCII byte plus a zero byte, which is little-endian UTF-16
  // for this text. The lines end in CRLF.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("#EXTINF:5,\"><script>alert(1)</script>\r\nx.mp3\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  quillora::testing::writeFile(folder / "list.m3u", utf16);

  FakePlatform platform;
  platform.folder = folder.path();
  FakeBoxes boxes;
  // Any explanation brisko reports fails the test.
  ASSERT_EQ(runBrisko(platform, boxes, [](std::string_view why) { ADD_FAILURE() << why; }),
            BriskoExit::Finished);
  const std::string page = quillora::testing::readFile(folder / "page.html");
  // A page written by brisko has its own footer style.
  const auto check = check::checkPage(page, values.page, kBriskoFooterStyle, check::RowRule::M3u);
  ASSERT_TRUE(check.ok()) << check.error;
  ASSERT_EQ(check.rows.size(), 1u);
  EXPECT_EQ(check.rows[0].title, "\"><script>alert(1)</script>");
  expectNoForeignMarkup(page);
}

}  // namespace
}  // namespace quillora
