#include "platform/PathText.h"

#include <filesystem>

namespace quillora {

std::string folderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string nameOf(std::string_view path) {
  return std::string(path.substr(path.find_last_of('/') + 1));
}

std::string beside(std::string_view path, std::string_view name) {
  const std::size_t slash = path.find_last_of('/');
  std::string result(slash == std::string_view::npos ? std::string_view()
                                                     : path.substr(0, slash + 1));
  return result.append(name);
}

// The standard library's lexical rules: pure text, no file is looked at.
std::string lexicallyNormal(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

std::string relativePath(const std::string& path, const std::string& base) {
  return std::filesystem::path(path).lexically_relative(base).string();
}

}  // namespace quillora
