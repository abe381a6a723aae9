/*
 * Converts lengths in both directions: parseLength reads a playlist's length text into a
 * ParsedLength, with an overflow check, and lengthText formats seconds for the page.
 */
#include "compiler/TrackLength.h"

#include <limits>

namespace quillora {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

ParsedLength parseLength(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i == text.size()) return {ParsedLength::Kind::Unknown};

  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t digitsStart = i;
  std::int64_t value = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    int digit = text[i] - '0';
    // Stops before value * 10 + digit would pass the int64 maximum; such a length is Invalid.
    if (value > (kMax - digit) / 10) return {ParsedLength::Kind::Invalid};
    value = value * 10 + digit;
  }
  // A sign or a fraction with no digits before it, such as "-" or ".5", is Invalid.
  if (i == digitsStart) return {ParsedLength::Kind::Invalid};
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  }
  // What follows the number must be a blank (then anything: attributes).
  if (i < text.size() && !isBlank(text[i])) return {ParsedLength::Kind::Invalid};

  // "-1" and any other negative number becomes Unknown, while "-0" stays zero seconds.
  if (negative && value != 0) return {ParsedLength::Kind::Unknown};
  return {ParsedLength::Kind::Seconds, value};
}

std::string lengthText(std::int64_t seconds) {
  if (seconds < 0) return {};
  auto twoPlaces = [](std::int64_t n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
  };
  std::int64_t minutes = seconds / 60;
  if (minutes > 59) {
    std::int64_t hours = minutes / 60;
    // e.g. 3725 seconds: 62 minutes passes 59, so hours is 1, rest is 125, m is 2 and 5 seconds
    // remain, giving 1:02:05.
    std::int64_t rest = seconds - 3600 * hours;
    std::int64_t m = rest / 60;
    return std::to_string(hours) + ":" + twoPlaces(m) + ":" + twoPlaces(rest - 60 * m);
  }
  return std::to_string(minutes) + ":" + twoPlaces(seconds - 60 * minutes);
}

}  // namespace quillora
