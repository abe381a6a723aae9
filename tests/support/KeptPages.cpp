/*
 * Compares a generated page with a kept copy under the test data folder. When
 * QUILLORA_UPDATE_PAGES holds anything other than empty or 0, it rewrites that copy instead. Kept
 * pages hold a @VERSION@ mark where the program version appears, and a mismatch is reported with
 * the first differing line of each side.
 */
#include "support/KeptPages.h"

#include <cstdlib>
#include <filesystem>

#include "Version.h"
#include "support/TestFiles.h"

namespace quillora::testing {

namespace {

constexpr std::string_view kVersionMark = "@VERSION@";

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

bool updating() {
  const char* value = std::getenv("QUILLORA_UPDATE_PAGES");
  // A value of 1 updates; unset, empty or 0 compares.
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

// The line (counting from 1) and the text of each side where `a` and `b`
// first differ.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  std::size_t line = 1;
  std::size_t lineStart = 0;
  // Lines are counted on the expected side only, which equals the actual side up to `at`.
  for (std::size_t i = 0; i < at; ++i) {
    if (expected[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  auto lineOf = [lineStart](const std::string& text) {
    // A line start past the end of a side shows as <end of page>, as when one page is a prefix of
    // the other.
    if (lineStart >= text.size()) return std::string("<end of page>");
    std::string shown = text.substr(lineStart, text.find('\n', lineStart) - lineStart);
    // A trailing carriage return is dropped so CRLF lines print without it.
    if (!shown.empty() && shown.back() == '\r') shown.pop_back();
    return shown;
  };
  return "line " + std::to_string(line) + " differs (byte " + std::to_string(at) +
         ")\n  kept: " + lineOf(expected) + "\n  made: " + lineOf(actual);
}

}  // namespace

std::string testDataPath(const std::string& relative) {
  return std::string(QUILLORA_TEST_DATA_DIR) + "/" + relative;
}

std::string differenceFromKeptPage(const std::string& name, const std::string& page) {
  const std::string path = testDataPath("pages/" + name);
  if (updating()) {
    std::string kept = page;
    // The version becomes the mark before writing, the reverse of the replacement made when
    // comparing.
    replaceAll(kept, kVersion, kVersionMark);
    writeFile(path, kept);
    // An empty result means no difference, and updating always reports none.
    return {};
  }
  if (!std::filesystem::exists(path)) {
    return "no kept page " + path + " (QUILLORA_UPDATE_PAGES=1 makes it)";
  }
  std::string expected = readFile(path);
  replaceAll(expected, kVersionMark, kVersion);
  if (expected == page) return {};
  return "the page differs from " + path + ": " + firstDifference(expected, page);
}

}  // namespace quillora::testing
