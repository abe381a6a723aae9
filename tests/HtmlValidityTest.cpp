// Modern pages are valid HTML: Debian's tidy reports neither an error nor a
// warning about them. The kept pages are exactly what the compiler makes
// from the fixtures (KeptPageTest); a page of hostile input is made here.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "support/FakePlatform.h"
#include "support/KeptPages.h"
#include "support/PageCheck.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// Holds tidy's exit code in status, or -1 when the pipe could not be opened or tidy did not exit
// normally, and everything tidy printed in output.
struct TidyReport {
  int status = -1;  // 0 clean, 1 warnings, 2 errors
  std::string output;
};

TidyReport tidy(const std::string& page) {
  TidyReport report;
  // With -q and -e tidy prints only its errors and warnings, and 2>&1 sends its standard error
  // into the pipe, so output collects every message.
  const std::string command = "tidy -q -e --show-warnings yes '" + page + "' 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return report;
  char buffer[4096];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) != 0;) {
    report.output.append(buffer, count);
  }
  const int status = ::pclose(pipe);
  // A run ended by a signal counts as -1, so it can never pass as 0.
  report.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return report;
}

void expectValid(const std::string& page) {
  const TidyReport report = tidy(page);
  // 127 is the shell's status for a command it cannot find; ASSERT stops the test here instead of
  // reporting a misleading failure.
  ASSERT_NE(report.status, 127) << "tidy is not installed (scripts/install-deps installs it)";
  EXPECT_EQ(report.status, 0) << page << ":\n" << report.output;
  // Status 0 already rules out warnings, and empty output also rules out any other message tidy
  // prints.
  EXPECT_EQ(report.output, "");
}

TEST(HtmlValidity, EveryKeptModernPageIsValid) {
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testDataPath("pages"))) {
    // Only the kept modern pages are checked; classic pages in the same folder are skipped.
    if (!entry.path().string().ends_with(".modern.html")) continue;
    SCOPED_TRACE(entry.path().filename().string());
    expectValid(entry.path().string());
    ++pages;
  }
  // Without this count, a folder with no modern page would pass without checking anything.
  EXPECT_GE(pages, 1) << "no kept modern page found";
}

TEST(HtmlValidity, AModernPageOfHostileInputIsValid) {
  TempFolder folder;
  FakePlatform platform;
  PageSettings settings = check::coloredSettings();
  settings.style = PageStyle::Modern;
  settings.startTimes = true;
  settings.links = true;
  settings.listPath = folder / "list.m3u";
  settings.savePath = folder / "page.html";
  // Script tags, quotes, comment and CDATA markers, control bytes, invalid UTF-8 and bare entities
  // land in the playlist name, the titles, a path and a URL, and a length of -1 comes last.
  writeFile(settings.listPath,
            "#PLAYLIST:</title><script>alert(1)</script>\n"
            "#EXTINF:3725,<script>alert(1)</script> & \"quotes\" 'single'\n"
            "\"><img src=x onerror=alert(1)>.mp3\n"
            "#EXTINF:12,</td></tr></table><!-- \x01\x7F\xFF\xFE -->\n"
            "http://x/\"><script>alert(1)</script>\n"
            "#EXTINF:-1,]]> <![CDATA[ &#0; &amp &nbsp\n");
  // The saved page only exists to be checked once compiling finishes.
  ASSERT_EQ(compilePage(settings, kQuilloraFooterStyle, platform).outcome,
            CompileOutcome::Finished);
  expectValid(settings.savePath);
}

}  // namespace
}  // namespace quillora
