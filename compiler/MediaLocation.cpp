#include "compiler/MediaLocation.h"

#include <optional>
#include <utility>

#include "compiler/readers/M3uReader.h"
#include "platform/PathText.h"

namespace quillora {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "C:\..." or "C:/...", and "\\server\share": made on Windows, never here.
bool isWindowsPath(std::string_view path) {
  const bool drive = path.size() >= 2 && isLetter(path[0]) && path[1] == ':' &&
                     (path.size() == 2 || path[2] == '\\' || path[2] == '/');
  return drive || path.starts_with("\\\\");
}

// The scheme of a URL ("http", "file"), or nothing for a path. One letter
// before the colon is a Windows drive, not a scheme.
std::optional<std::string_view> schemeOf(std::string_view location) {
  const auto colon = location.find(':');
  if (colon == std::string_view::npos || colon < 2 || !isLetter(location[0])) return std::nullopt;
  for (char c : location.substr(0, colon)) {
    const bool digit = c >= '0' && c <= '9';
    if (!isLetter(c) && !digit && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return location.substr(0, colon);
}

bool isFileScheme(std::string_view scheme) {
  return scheme.size() == 4 && (scheme[0] | 0x20) == 'f' && (scheme[1] | 0x20) == 'i' &&
         (scheme[2] | 0x20) == 'l' && (scheme[3] | 0x20) == 'e';
}

}  // namespace

MediaLocation resolveMediaLocation(std::string_view location, const std::string& listPath,
                                   bool uri) {
  std::string path;
  // "//host/x" is a URL without its scheme, not a path.
  if (location.starts_with("//")) return {MediaLocation::Kind::Remote, std::string(location)};
  if (const auto scheme = schemeOf(location)) {
    if (!isFileScheme(*scheme)) return {MediaLocation::Kind::Remote, std::string(location)};
    std::string_view rest = location.substr(scheme->size() + 1);
    if (rest.starts_with("//")) {
      rest.remove_prefix(2);
      const auto slash = rest.find('/');
      const std::string_view host = rest.substr(0, slash);
      // file://C:/x names a drive in the host's place; any other host's files
      // cannot be looked at from here.
      if (isWindowsPath(rest)) return {MediaLocation::Kind::Windows, std::string(location)};
      if (!host.empty() && host != "localhost")
        return {MediaLocation::Kind::Remote, std::string(location)};
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    path = percentDecoded(rest);
    // file:///C:/Music/a.mp3
    if (path.starts_with('/') && isWindowsPath(std::string_view(path).substr(1))) {
      return {MediaLocation::Kind::Windows, std::string(location)};
    }
  } else {
    if (isWindowsPath(location)) return {MediaLocation::Kind::Windows, std::string(location)};
    path = uri ? percentDecoded(location) : std::string(location);
    // A relative path written on Windows: its files may well sit beside the
    // playlist here too.
    if (!path.starts_with('/') && path.find('\\') != std::string::npos) {
      for (char& c : path) {
        if (c == '\\') c = '/';
      }
    }
  }
  // A relative path starts from the playlist's folder.
  if (!path.starts_with('/')) path = beside(listPath, path);
  return {MediaLocation::Kind::Local, std::move(path)};
}

bool writesUris(PlaylistType type) {
  return type == PlaylistType::Xspf || type == PlaylistType::Wpl || type == PlaylistType::B4s ||
         type == PlaylistType::Asx;
}

}  // namespace quillora
