// Inputs that the fuzz targets found breaking a rule, kept as tests.
#include <gtest/gtest.h>

#include <string>

#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/readers/M3uReader.h"
#include "support/MemoryPlatform.h"
#include "support/PageCheck.h"

namespace quillora {
namespace {

using namespace quillora::testing;

PageSettings chosenSettings(std::string list) {
  PageSettings settings = check::coloredSettings();
  settings.listPath = std::move(list);
  settings.savePath = "/memory/page.html";
  return settings;
}

// fuzz_compile_run, crash-def5a6f5: a URL media line whose %0D decoded to a
// bare CR inside the title cell, so a page line ended without LF (and %0A
// would have split it). Escaped line ends now stay as written.
TEST(Regression, EscapedLineEndsInAUrlDoNotSplitThePageLine) {
  EXPECT_EQ(titleFromMediaLine("file:///music/00%20Invisible%25%0di2Et%20Version.mp3"),
            "00 Invisible%%0di2Et Version");
  EXPECT_EQ(titleFromMediaLine("http://host/a%0Db%0aC%0D%0A.ogg"), "a%0Db%0aC%0D%0A");
  EXPECT_EQ(titleFromMediaLine("http://host/a%0Bb%41.ogg"),
            "a\x0B"
            "bA");

  const std::string playlist =
      "#PLAz825/0/O_G_Money_-_Girl_Gotta_girlfr:playlist 1\n"
      "tests/fixtures/test.mp3\n"
      "tests/fixtures/test.ogg\n"
      "file:///tesali2ts/fixtures/00%20Ilvisible%25(RED)%0di2Et%20Version.mp3";
  MemoryPlatform platform;
  const PageSettings settings = chosenSettings("/memory/list.m3u");
  platform.files[settings.listPath] = playlist;
  ASSERT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::Finished);
  const auto check = check::checkPage(platform.files[settings.savePath], settings,
                                      kQuilloraFooterStyle, check::RowRule::M3u);
  ASSERT_TRUE(check.ok()) << check.error;
  ASSERT_EQ(check.rows.size(), 3u);
  EXPECT_EQ(check.rows[2].title, "00 Ilvisible%(RED)%0di2Et Version");
}

// fuzz_asx_reader, timeout-2cdeb28d: a ">" inside the XML declaration
// (`<?xml versitrackList>...?>`) started no attribute name and was never
// passed, so the scan of the declaration's attributes never ended.
TEST(Regression, AGreaterThanSignInTheXmlDeclarationEndsTheScan) {
  MemoryPlatform platform;
  const PageSettings settings = chosenSettings("/memory/list.asx");
  platform.files[settings.listPath] =
      "<?xml versitrackList>\n</playlison=\"1.0\" encoding=\"UTF-8\"?>\n<asx><entry>"
      "<ref href=\"four\"/></entry></asx>";
  ASSERT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::Finished);
  const auto check = check::checkPage(platform.files[settings.savePath], settings,
                                      kQuilloraFooterStyle, check::RowRule::M3u);
  ASSERT_TRUE(check.ok()) << check.error;
  ASSERT_EQ(check.rows.size(), 1u);
  EXPECT_EQ(check.rows[0].title, "four");
}

}  // namespace
}  // namespace quillora
