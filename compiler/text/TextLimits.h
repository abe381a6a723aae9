// How much of one playlist text a reader keeps, so that memory stays flat on
// hostile playlists.
#pragma once

#include <cstddef>
#include <string>

namespace quillora {

// The most bytes of one text that a reader keeps (a title, a name, a
// location), and of one piece of markup (a tag with its attributes, a
// comment) that it holds while reading.
inline constexpr std::size_t kMebibyte = 1024 * 1024;
inline constexpr std::size_t kTextLimit = kMebibyte;
inline constexpr std::size_t kMarkupLimit = 4 * kMebibyte;
// The most bytes of one line of a text playlist held whole; the rest of a
// longer line is read in pieces, so memory never follows a line's length.
inline constexpr std::size_t kLineHold = kTextLimit;

// "longer than 1 MiB": how a failure names such a bound.
inline std::string longerThan(std::size_t limit) {
  return "longer than " + std::to_string(limit / kMebibyte) + " MiB";
}

}  // namespace quillora
