// A compile run in a temporary folder with a recording platform, as quillora
// runs it: on a page path the user chose.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "support/FakePlatform.h"
#include "support/PageCheck.h"
#include "support/TestFiles.h"

namespace quillora::testing {

struct Row {
  std::string number, title, length;
  bool operator==(const Row&) const = default;
};

inline void PrintTo(const Row& row, std::ostream* out) {
  *out << "{" << row.number << ", \"" << row.title << "\", \"" << row.length << "\"}";
}

class CompileFixture : public ::testing::Test {
 public:
  CompileFixture() {
    settings.listPath = folder.file("list.m3u");
    settings.savePath = folder.file("page.html");
  }

  CompileOutcome compile(const std::string& playlist, const std::string& listName = "list.m3u") {
    settings.listPath = folder.file(listName);
    writeFile(settings.listPath, playlist);
    CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform, NamedBy::User);
    failure = std::move(result.error);
    return result.outcome;
  }

  std::string page() const { return readFile(settings.savePath); }

  // The page's lines without their CR LF; fails the test on a bare LF or CR.
  std::vector<std::string> pageLines() const {
    std::string bytes = page();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "page does not end with CR LF";
      if (end == std::string::npos) break;
      lines.push_back(bytes.substr(start, end - start));
      EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << lines.back();
      start = end + 2;
    }
    return lines;
  }

  // The track rows as the independent page check reads them back (titles
  // unescaped); a page whose structure is wrong fails the test.
  std::vector<Row> rows() const {
    const bool pls = playlistTypeOf(settings.listPath) == PlaylistType::Pls;
    const check::PageCheck result = check::checkPage(
        page(), settings, kQuilloraFooterStyle, pls ? check::RowRule::Pls : check::RowRule::M3u);
    EXPECT_TRUE(result.ok()) << result.error;
    std::vector<Row> found;
    for (const check::Row& row : result.rows) {
      found.push_back({row.number == 0 ? "" : std::to_string(row.number), row.title, row.length});
    }
    return found;
  }

  TempFolder folder;
  FakePlatform platform;
  PageSettings settings = check::coloredSettings();
  std::string failure;
};

}  // namespace quillora::testing
