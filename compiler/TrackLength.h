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
// attributes such as tvg-id="x". Empty text and negative lengths are Unknown.
ParsedLength parseLength(std::string_view text);

// The length as the page shows it: m:ss below an hour, h:mm:ss from an hour
// on, and empty text for an unknown (negative) length.
std::string lengthText(std::int64_t seconds);

}  // namespace quillora
