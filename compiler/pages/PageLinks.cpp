#include "compiler/pages/PageLinks.h"

#include <filesystem>

#include "compiler/FileTypes.h"
#include "compiler/readers/M3uReader.h"

namespace quillora {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void putEscaped(std::string& link, unsigned char byte) {
  link += '%';
  link += kHex[byte >> 4];
  link += kHex[byte & 15];
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether `text` starts with `prefix`, letter case aside.
bool startsWithFolded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Whether `location` begins with a scheme ("rtsp:", "file:"); a single
// letter before the colon is a Windows drive instead.
bool hasScheme(std::string_view location) {
  const std::size_t colon = location.find(':');
  if (colon == std::string_view::npos || colon < 2 || !isAsciiLetter(location[0])) return false;
  for (char c : location.substr(1, colon - 1)) {
    const bool schemeChar =
        isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!schemeChar) return false;
  }
  return true;
}

// An address as written, with the bytes that no address holds (spaces,
// controls, quotes, angle brackets, bytes past ASCII) as %XX.
std::string addressText(std::string_view address) {
  std::string link;
  link.reserve(address.size());
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = byte > 0x20 && byte < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' &&
                      c != '^' && c != '`' && c != '{' && c != '|' && c != '}';
    if (kept) {
      link += c;
    } else {
      putEscaped(link, byte);
    }
  }
  return link;
}

}  // namespace

std::string linkText(std::string_view path) {
  std::string link;
  link.reserve(path.size());
  for (const char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      link += c;
    } else {
      putEscaped(link, static_cast<unsigned char>(c));
    }
  }
  return link;
}

std::optional<std::string> mediaLink(std::string_view location, std::string_view listPath,
                                     std::string_view savePath) {
  if (startsWithFolded(location, "http://") || startsWithFolded(location, "https://")) {
    return addressText(location);
  }
  if (location.empty() || hasScheme(location)) return std::nullopt;
  // An XSPF or ASX names its media by address: a relative one comes with
  // its %XX escapes, which must not be escaped twice.
  const PlaylistType type = playlistTypeOf(listPath);
  std::string relative = type == PlaylistType::Xspf || type == PlaylistType::Asx
                             ? percentDecoded(location)
                             : std::string(location);
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  // Absolute: "/music", "//server/share", "C:/music", "C:music", "~/music".
  const bool drive = relative.size() >= 2 && isAsciiLetter(relative[0]) && relative[1] == ':';
  if (relative.front() == '/' || relative.front() == '~' || drive) return std::nullopt;

  namespace fs = std::filesystem;
  const fs::path listFolder = fs::path(std::string(listPath)).parent_path();
  const fs::path pageFolder = fs::path(std::string(savePath)).parent_path();
  if (listFolder.is_absolute() != pageFolder.is_absolute()) return std::nullopt;
  const fs::path media = (listFolder / relative).lexically_normal();
  const fs::path from = pageFolder.empty() ? fs::path(".") : pageFolder.lexically_normal();
  const fs::path linked = media.lexically_relative(from);
  const std::string text = linked.generic_string();
  if (text.empty() || text == "." || text.back() == '/') return std::nullopt;
  return linkText(text);
}

}  // namespace quillora
