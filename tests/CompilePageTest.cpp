// The compile run: colour checks, file types, escaped settings and what is
// left on disk when a run fails. Whole pages are checked in KeptPageTest.
#include <gtest/gtest.h>

#include "support/NamedCase.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "CompileFixture.h"

namespace quillora {
namespace {

using namespace quillora::testing;

TEST_F(CompileFixture, EscapesHostileSettingsTexts) {
  settings.bgColor = "red\"><script>alert(1)</script>";
  settings.tableAlign = "left\" onmouseover=\"x";
  ASSERT_EQ(compile("#EXTINF:1,<img src=x onerror=alert(1)>\n"), CompileOutcome::Finished);
  const std::string bytes = page();
  EXPECT_EQ(bytes.find("<script"), std::string::npos);
  EXPECT_EQ(bytes.find("<img"), std::string::npos);
  EXPECT_NE(bytes.find("bgcolor=\"red&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""),
            std::string::npos);
  EXPECT_NE(bytes.find("align=\"left&quot; onmouseover=&quot;x\""), std::string::npos);
}

struct MissingColorCase : NamedCase {
  std::string PageSettings::*field;
  const char* placeholder;
  const char* message;
};

class MissingColorTest : public ::testing::TestWithParam<MissingColorCase> {};

TEST_P(MissingColorTest, NamesTheColourAndTouchesNoFile) {
  testing::TempFolder folder;
  FakePlatform platform;
  PageSettings settings = check::coloredSettings();
  settings.*GetParam().field = GetParam().placeholder;
  settings.listPath = folder.file("missing.m3u");  // a colour wins over a missing playlist
  settings.savePath = folder.file("page.html");
  writeFile(settings.savePath, "old page");

  EXPECT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::MissingColor);
  EXPECT_EQ(platform.boxes, (std::vector<RecordedBox>{{GetParam().message, "Missing color!",
                                                       MessageStyle::Exclamation}}));
  EXPECT_EQ(readFile(settings.savePath), "old page");
}

INSTANTIATE_TEST_SUITE_P(
    EachColour, MissingColorTest,
    ::testing::Values(MissingColorCase{"background", &PageSettings::bgColor, "Background",
                                       "Please enter a Background color!"},
                      MissingColorCase{"text", &PageSettings::textColor, "Text",
                                       "Please enter a Text color!"},
                      MissingColorCase{"highlight", &PageSettings::hlColor, "Highlight BG",
                                       "Please enter a Highlight color!"},
                      MissingColorCase{"highlightText", &PageSettings::hltextColor,
                                       "Highlight Text", "Please enter a Highlight Text color!"},
                      MissingColorCase{"table", &PageSettings::tableColor, "Table BG",
                                       "Please enter a Table color!"}),
    caseName);

TEST(MissingColorOrder, OnlyTheFirstMissingColourIsNamed) {
  FakePlatform platform;
  PageSettings settings;  // every colour at its placeholder
  EXPECT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::MissingColor);
  EXPECT_EQ(platform.boxTexts(), std::vector<std::string>{"Please enter a Background color!"});
}

TEST_F(CompileFixture, PlaceholderInOtherCaseIsAChosenColour) {
  settings.bgColor = "background";
  EXPECT_EQ(compile(""), CompileOutcome::Finished);
  EXPECT_NE(pageLines().at(0).find("bgcolor=\"background\""), std::string::npos);
}

struct TypeCase : NamedCase {
  const char* listName;
  const char* pageName;
  std::vector<std::string> boxes;
  int pageLines;  // 13 when the one-track playlist was read
};

class FileTypeTest : public CompileFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FileTypeTest, ChoosesReaderOrComplains) {
  settings.savePath = folder.file(GetParam().pageName);
  const std::string playlist = std::string(GetParam().listName).find("pls") != std::string::npos
                                   ? "Title1=One\nLength1=5\n"
                                   : "#EXTINF:5,One\n";
  EXPECT_EQ(compile(playlist, GetParam().listName), CompileOutcome::Finished);
  EXPECT_EQ(platform.boxTexts(), GetParam().boxes);
  EXPECT_EQ(static_cast<int>(pageLines().size()), GetParam().pageLines);
}

const std::string kSourceType = "Source file MUST be a .pls or .m3u file!";
const std::string kOutputType = "Output file MUST be a .html file!";

INSTANTIATE_TEST_SUITE_P(
    Types, FileTypeTest,
    ::testing::Values(TypeCase{"m3u", "a.m3u", "p.html", {"Done!"}, 13},
                      TypeCase{"m3u8", "a.m3u8", "p.html", {"Done!"}, 13},
                      TypeCase{"pls", "a.pls", "p.html", {"Done!"}, 13},
                      TypeCase{"noDot", "am3u", "phtml", {"Done!"}, 13},
                      TypeCase{"upperM3u", "a.M3U", "p.html", {kSourceType, "Done!"}, 10},
                      TypeCase{"upperPls", "a.PLS", "p.html", {kSourceType, "Done!"}, 10},
                      TypeCase{"txt", "a.txt", "p.html", {kSourceType, "Done!"}, 10},
                      TypeCase{"htm", "a.m3u", "p.htm", {kOutputType, "Done!"}, 10},
                      TypeCase{"bothWrong", "a.txt", "p.htm", {kSourceType, "Done!"}, 10}),
    caseName);

TEST_F(CompileFixture, WrongTypeMessageIsAStopBox) {
  settings.savePath = folder.file("p.htm");
  compile("", "a.m3u");
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_EQ(platform.boxes[0],
            (RecordedBox{kOutputType, "Wrong File Type!", MessageStyle::Critical}));
}

// A failed run: nothing shown, the reason returned, the old page intact and
// no temporary file left behind.
struct FailureCase : NamedCase {
  std::function<void(CompileFixture&)> arrange;
  std::string reason;
};

class FailedRunTest : public CompileFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedRunTest, KeepsOldPageAndSaysWhy) {
  writeFile(folder.file("page.html"), "old page");
  writeFile(settings.listPath, "#EXTINF:1,fine\n");
  GetParam().arrange(*this);
  const auto before = folder.entries();

  const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
  EXPECT_EQ(result.outcome, CompileOutcome::Failed);
  std::string reason = GetParam().reason;
  if (auto at = reason.find("<folder>"); at != std::string::npos) {
    reason.replace(at, 8, folder.path().string());
  }
  EXPECT_EQ(result.failure, reason);
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_EQ(readFile(folder.file("page.html")), "old page");
  EXPECT_EQ(folder.entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedRunTest,
    ::testing::Values(
        FailureCase{"missingPlaylist",
                    [](CompileFixture& f) { f.settings.listPath = f.folder.file("no.m3u"); },
                    "cannot open \"<folder>/no.m3u\": No such file or directory"},
        FailureCase{"emptyListPath", [](CompileFixture& f) { f.settings.listPath.clear(); },
                    "cannot open \"\": No such file or directory"},
        FailureCase{"playlistIsFolder",
                    [](CompileFixture& f) {
                      std::filesystem::create_directory(f.folder.file("dir.m3u"));
                      f.settings.listPath = f.folder.file("dir.m3u");
                    },
                    "cannot open \"<folder>/dir.m3u\": Is a directory"},
        FailureCase{"emptySavePath", [](CompileFixture& f) { f.settings.savePath.clear(); },
                    "cannot create \"\": No such file or directory"},
        FailureCase{"pageFolderMissing",
                    [](CompileFixture& f) { f.settings.savePath = f.folder.file("no/p.html"); },
                    "cannot create \"<folder>/no/p.html\": No such file or directory"},
        FailureCase{"pageIsFolder",
                    [](CompileFixture& f) {
                      std::filesystem::create_directory(f.folder.file("dir.html"));
                      f.settings.savePath = f.folder.file("dir.html");
                    },
                    "cannot write \"<folder>/dir.html\": Is a directory"},
        FailureCase{"lineWithoutComma",
                    [](CompileFixture& f) {
                      writeFile(f.settings.listPath, "#EXTM3U\n#EXTINF:1,a\n#EXTINF:10\n");
                    },
                    "playlist line 3: the #EXTINF line has no comma before the title: "
                    "\"#EXTINF:10\""},
        FailureCase{"badLength",
                    [](CompileFixture& f) { writeFile(f.settings.listPath, "#EXTINF:abc,x\n"); },
                    "playlist line 1: the length \"abc\" is not a number"},
        FailureCase{"readFails",
                    [](CompileFixture& f) {
                      writeFile(f.settings.listPath, std::string(100000, '#') + "\n");
                      f.platform.faults.readFailsAfter = 70000;
                    },
                    "cannot read \"<folder>/list.m3u\": Input/output error"},
        FailureCase{"writeFails",
                    [](CompileFixture& f) {
                      f.platform.faults.write = {WriteFault::Stage::Write, 100};
                    },
                    "cannot write \"<folder>/page.html\": No space left on device"},
        FailureCase{
            "commitFails",
            [](CompileFixture& f) { f.platform.faults.write = {WriteFault::Stage::Rename}; },
            "cannot replace \"<folder>/page.html\": Read-only file system"}),
    caseName);

TEST_F(CompileFixture, ReplacesTheTargetOfALinkedPage) {
  writeFile(folder.file("real.html"), "old");
  std::filesystem::create_symlink("real.html", folder.file("page.html"));
  ASSERT_EQ(compile("#EXTINF:1,x\n"), CompileOutcome::Finished);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.file("page.html")));
  EXPECT_EQ(pageLines().size(), 13u);
  EXPECT_EQ(readFile(folder.file("real.html")), page());
}

TEST_F(CompileFixture, NewPageGetsOrdinaryPermissions) {
  const mode_t mask = ::umask(022);
  ASSERT_EQ(compile(""), CompileOutcome::Finished);
  ::umask(mask);
  auto perms = std::filesystem::status(settings.savePath).permissions();
  EXPECT_NE(perms & std::filesystem::perms::others_read, std::filesystem::perms::none);
}

}  // namespace
}  // namespace quillora
