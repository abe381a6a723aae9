/*
 * Recognises playlist and page paths by their last characters through endsWithIgnoringCase, and
 * builds the wrong-type message from the same extension table, so the two agree.
 */
#include "compiler/FileTypes.h"

namespace quillora {

namespace {

// Only ASCII letters are lowered; other bytes, UTF-8 included, compare unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  text.remove_prefix(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    // Only `text` is lowered, so an `ending` with an upper-case letter never matches.
    if (lower(text[i]) != ending[i]) return false;
  }
  return true;
}

PlaylistType playlistTypeOf(std::string_view listPath) {
  for (const PlaylistExtension& known : kPlaylistExtensions) {
    if (endsWithIgnoringCase(listPath, known.extension)) return known.type;
  }
  return PlaylistType::Unknown;
}

bool isPagePath(std::string_view savePath) {
  return endsWithIgnoringCase(savePath, "html") || endsWithIgnoringCase(savePath, ".htm");
}

std::string wrongPlaylistTypeText() {
  std::string text = "Source file MUST be a ";
  for (std::size_t i = 0; i < kPlaylistExtensions.size(); ++i) {
    // Commas between endings and " or " before the last: "... .b4s or .cue".
    if (i != 0) text += i + 1 == kPlaylistExtensions.size() ? " or " : ", ";
    text += '.';
    text += kPlaylistExtensions[i].extension;
  }
  return text + " file!";
}

std::string_view withoutExtension(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  // A dot at 0 keeps ".hidden" whole; only the last dot counts, so "a.b.m3u" gives "a.b".
  return dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

}  // namespace quillora
