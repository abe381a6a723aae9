// Track lengths: from the text a playlist gives to the text on the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

// What a playlist's length text says.
struct ParsedLength {
  enum class Kind { Seconds, Unknown, Invalid };
  Kind kind;
  std::int64_t seconds = 0;
};

// Reads a length text: optional blanks, an optional sign, digits, an optional
// fraction (cut off towards zero), then nothing but blanks or blank-separated
// attributes such as tvg-id="x". Empty text, negative lengths and numbers too
// big for an int64_t (of either sign) are Unknown.
ParsedLength parseLength(std::string_view text);

// The length as the page shows it: m:ss below an hour, h:mm:ss from an hour
// on, and empty text for an unknown (negative) length.
std::string lengthText(std::int64_t seconds);

// A length that is not known (streams give -1): shown as an empty cell.
inline constexpr std::int64_t kUnknownLength = -1;

// The longest text lengthText gives: "2562047788015215:30:07".
inline constexpr std::size_t kLengthTextMax = 22;

// Writes lengthText(seconds) at `out`, which has room for kLengthTextMax
// bytes, and returns its end.
char* putLengthText(char* out, std::int64_t seconds);

}  // namespace quillora
