/*
 * Disk helpers for tests: a temporary folder created by mkdtemp and removed with its contents on
 * destruction, whole-file binary reads and writes that throw on failure, and the folder named by
 * QUILLORA_CORPUS_DIR.
 */
#include "support/TestFiles.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillora::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillora-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in the buffer itself, so afterwards pattern holds the
  // created folder's path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload keeps the destructor from throwing, and a failed removal is ignored.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted because directory_iterator gives no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // One check after writing catches both a failed open and a failed write.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string corpusFolder() {
  const std::filesystem::path folder = QUILLORA_CORPUS_DIR;
  std::error_code error;
  // An empty string also comes back when the check itself fails.
  return std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
}

}  // namespace quillora::testing
