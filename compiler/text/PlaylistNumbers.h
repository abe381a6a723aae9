// The numbers of the newer playlist formats: durations in milliseconds,
// clock times and the positions of a CUE sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillora {

// A whole number as a duration text gives it: white space around it, an
// optional sign, digits and an optional fraction, which is cut off. Nothing
// when the text is empty, negative, malformed or past 64 bits; "-0" is 0.
std::optional<std::int64_t> wholeNumber(std::string_view text);

// Whole seconds of a duration in milliseconds, or kUnknownLength.
std::int64_t secondsOfMilliseconds(std::string_view text);

// Whole seconds of a clock time "[hh:]mm:ss[.fff]" (minutes and seconds
// below 60, except the minutes when no hours stand before them), or
// kUnknownLength.
std::int64_t secondsOfClock(std::string_view text);

// A CUE sheet's time "mm:ss:ff" in frames, 75 to a second: minutes of any
// size, seconds to 59, frames to 74. Nothing when malformed.
std::optional<std::int64_t> cueFrames(std::string_view text);

inline constexpr std::int64_t kCueFramesPerSecond = 75;

}  // namespace quillora
