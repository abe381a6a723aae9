// A compile run in a temporary folder with a recording platform.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/CompilePage.h"
#include "compiler/PageMarkup.h"
#include "support/FakePlatform.h"
#include "support/PageCheck.h"
#include "support/TestFiles.h"

namespace quillora::testing {

using check::coloredSettings;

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
    CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
    failure = std::move(result.failure);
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

  // The track rows between the five head and five foot lines.
  std::vector<Row> rows() const {
    std::vector<std::string> lines = pageLines();
    std::vector<Row> result;
    if (lines.size() < 10) {
      ADD_FAILURE() << "page has " << lines.size() << " lines";
      return result;
    }
    auto inner = [](const std::string& line, const std::string& open, const std::string& close) {
      EXPECT_EQ(line.rfind(open, 0), 0u) << line;
      EXPECT_TRUE(line.ends_with(close)) << line;
      return line.substr(open.size(), line.size() - open.size() - close.size());
    };
    for (std::size_t i = 5; i + 3 <= lines.size() - 5; i += 3) {
      result.push_back({inner(lines[i], "<tr><td bgcolor=\"#000080\"><b><font color=\"#FFFF00\">",
                              "</font></b></td>"),
                        inner(lines[i + 1], "<td bgcolor=\"#C0C0C0\">", "</td>"),
                        inner(lines[i + 2], "<td bgcolor=\"#C0C0C0\">", "</td></tr>")});
    }
    EXPECT_EQ((lines.size() - 10) % 3, 0u) << "incomplete row";
    return result;
  }

  TempFolder folder;
  FakePlatform platform;
  PageSettings settings = coloredSettings();
  std::string failure;
};

}  // namespace quillora::testing
