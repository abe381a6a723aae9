/*
 * Parses the numbers of duration, clock and CUE texts into 64-bit integers, and refuses anything
 * past the int64_t maximum rather than letting it wrap. Each public function trims the text and
 * strips what its format allows, such as a sign, a fraction or colons. It then passes the
 * remaining runs to digits and combines fields through scaled, so every multiplication is checked
 * for overflow. Clock and millisecond durations report failure as kUnknownLength, while
 * wholeNumber and cueFrames return an empty optional.
 */
#include "compiler/text/PlaylistNumbers.h"

#include <limits>

#include "compiler/text/FoldedText.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a run of one or more digits that makes up all of `text`.
std::optional<std::int64_t> digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    const int digit = c - '0';
    // value * 10 + digit fits in int64_t exactly when value is at most (kMax - digit) / 10, so the
    // check never computes the overflowing product.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The fields of a time between its colons, at most three: false when there
// are more; `found` tells how many there are.
bool fields(std::string_view text, std::string_view (&parts)[3], std::size_t& found) {
  found = 0;
  for (;;) {
    // A fourth field means more than two colons, as in "1:2:3:4", which no clock time has.
    if (found == 3) return false;
    const std::size_t colon = text.find(':');
    // substr with npos takes the rest of the text, so the last field needs no special case; "1::5"
    // yields an empty middle field, which digits later rejects.
    parts[found++] = text.substr(0, colon);
    if (colon == std::string_view::npos) return true;
    text.remove_prefix(colon + 1);
  }
}

// digits * factor + add, or nothing past 64 bits.
std::optional<std::int64_t> scaled(std::int64_t value, std::int64_t factor, std::int64_t add) {
  if (value > (kMax - add) / factor) return std::nullopt;
  return value * factor + add;
}

}  // namespace

std::optional<std::int64_t> wholeNumber(std::string_view text) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  if (point != std::string_view::npos) {
    // Only digits may follow the point: "12." has an empty fraction and gives 12, while ".5"
    // leaves no whole digits and fails.
    for (char c : text.substr(point + 1)) {
      if (!isDigit(c)) return std::nullopt;
    }
    text = text.substr(0, point);
  }
  const std::optional<std::int64_t> value = digits(text);
  // A minus sign is accepted only for zero, so "-0" gives 0 and "-3" gives nothing.
  if (!value || (negative && *value != 0)) return std::nullopt;
  return value;
}

std::int64_t secondsOfMilliseconds(std::string_view text) {
  const std::optional<std::int64_t> milliseconds = wholeNumber(text);
  // Integer division truncates: "1999" gives 1 second.
  return milliseconds ? *milliseconds / 1000 : kUnknownLength;
}

std::int64_t secondsOfClock(std::string_view text) {
  std::string_view parts[3];
  std::size_t count = 0;
  // A bare number such as "90" has one field and is not a clock time.
  if (!fields(trimmed(text), parts, count) || count < 2) return kUnknownLength;
  std::string_view last = parts[count - 1];
  const std::size_t point = last.find('.');
  if (point != std::string_view::npos) {
    if (!digits(last.substr(point + 1))) return kUnknownLength;
    last = last.substr(0, point);
  }
  const std::optional<std::int64_t> seconds = digits(last);
  const std::optional<std::int64_t> minutes = digits(parts[count - 2]);
  const std::optional<std::int64_t> hours =
      count == 3 ? digits(parts[0]) : std::optional<std::int64_t>(0);
  // Minutes are unbounded without hours: "75:30" gives 75 * 60 + 30 = 4530 seconds. With hours,
  // "1:02:03.5" gives (1 * 60 + 2) * 60 + 3 = 3723, with the fraction dropped.
  if (!seconds || !minutes || !hours || *seconds > 59) return kUnknownLength;
  if (count == 3 && *minutes > 59) return kUnknownLength;
  const std::optional<std::int64_t> allMinutes = scaled(*hours, 60, *minutes);
  if (!allMinutes) return kUnknownLength;
  return scaled(*allMinutes, 60, *seconds).value_or(kUnknownLength);
}

std::optional<std::int64_t> cueFrames(std::string_view text) {
  // One pass over "minutes:seconds:frames", each a run of digits.
  text = trimmed(text);
  std::int64_t parts[3];
  std::size_t at = 0;
  for (std::size_t part = 0; part < 3; ++part) {
    if (part != 0) {
      if (at == text.size() || text[at] != ':') return std::nullopt;
      ++at;
    }
    const std::size_t start = at;
    std::int64_t value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
      const int digit = text[at] - '0';
      if (value > (kMax - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
    }
    if (at == start) return std::nullopt;
    parts[part] = value;
  }
  const auto [minutes, seconds, frames] = parts;
  // Any characters after the frames fail the whole time. For example, "01:02:03" gives (1 * 60 +
  // 2) * 75 + 3 = 4653 frames.
  if (at != text.size() || seconds > 59 || frames >= kCueFramesPerSecond) return std::nullopt;
  const std::optional<std::int64_t> allSeconds = scaled(minutes, 60, seconds);
  if (!allSeconds) return std::nullopt;
  return scaled(*allSeconds, kCueFramesPerSecond, frames);
}

}  // namespace quillora
