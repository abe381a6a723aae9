// Which files a compile run takes: the playlist's type and the page's, both
// from the end of the path, without regard to letter case.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillora {

enum class PlaylistType { M3u, Pls, Xspf, Wpl, Asx, B4s, Cue, Unknown };

struct PlaylistExtension {
  std::string_view extension;  // lower case, without the dot
  PlaylistType type;
};

// Every playlist ending that is read, in the order the messages name them.
inline constexpr std::array<PlaylistExtension, 8> kPlaylistExtensions{{
    {"m3u", PlaylistType::M3u},
    {"m3u8", PlaylistType::M3u},
    {"pls", PlaylistType::Pls},
    {"xspf", PlaylistType::Xspf},
    {"wpl", PlaylistType::Wpl},
    {"asx", PlaylistType::Asx},
    {"b4s", PlaylistType::B4s},
    {"cue", PlaylistType::Cue},
}};

// The type named by the last characters of the playlist path (no dot needed:
// "am3u" is an M3U), in any letter case.
PlaylistType playlistTypeOf(std::string_view listPath);

// A file name without its extension: "mix" for "mix.m3u". A leading dot
// begins a hidden file's name, not an extension.
std::string_view withoutExtension(std::string_view fileName);

// Whether the page path ends in "html" (no dot needed) or ".htm", in any
// letter case.
bool isPagePath(std::string_view savePath);

// Whether `text` ends in `ending` (lower case) in any letter case.
bool endsWithIgnoringCase(std::string_view text, std::string_view ending);

// What a page path that isPagePath refuses does not do.
inline constexpr std::string_view kNotAPagePath = "does not end in html or .htm";

// What a playlist of another type must be: names every ending of
// kPlaylistExtensions. Said by the wrong-type box and by brisko's findings.
std::string wrongPlaylistTypeText();

}  // namespace quillora
