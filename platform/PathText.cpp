/*
 * Splits and rewrites paths as plain text, cutting at the last "/" or handing the work to
 * std::filesystem's lexical operations. It also escapes control bytes so that a path shows on one
 * line of a message.
 */
#include "platform/PathText.h"

#include <filesystem>

namespace quillora {

std::string folderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string nameOf(std::string_view path) {
  // For a bare name find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept;
  // "music/" gives an empty name.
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

std::string escapedControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass through unchanged, so UTF-8 names stay readable.
    if (byte >= 0x20 && byte != 0x7F) {
      shown += c;
    } else if (c == '\0') {
      shown += "\\0";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else {
      // The byte 0x1B has high nibble 1 and low nibble B, and is written as \x1B.
      shown.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
    }
  }
  return shown;
}

std::string quotedPath(std::string_view path) { return "\"" + escapedControls(path) + "\""; }

}  // namespace quillora
