// Links that a page writes: to other pages (the index's rows) and to each
// track's media (the modern page with links). Both are relative where they
// can be, so a folder of pages and music moves as one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillora {

// `path` as it goes into a link: every byte but letters, digits, "/", "-",
// ".", "_" and "~" written as %XX.
std::string linkText(std::string_view path);

// Where the title of a track whose media is at `location` (as the playlist
// at `listPath` writes it) links from the page at `savePath`, not yet
// HTML-escaped: an http or https address as it is (bytes that cannot stand
// in an address written as %XX); a relative path, taken from the playlist's
// folder ("\" as "/"), relative to the page's folder and percent-encoded
// (linkText); an XSPF's or ASX's relative address is decoded first. Nothing for any other location:
// an absolute path, a drive or network path, another scheme (file:, rtsp:), or a relative path when
// one of the two paths is absolute and the other is not.
std::optional<std::string> mediaLink(std::string_view location, std::string_view listPath,
                                     std::string_view savePath);

}  // namespace quillora
