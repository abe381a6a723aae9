#include "compiler/text/TrackLength.h"

#include <charconv>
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
  bool tooBig = false;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // value * 10 + digit would pass kMax (compared with constants only).
    if (tooBig || value > kMax / 10 || (value == kMax / 10 && digit > kMax % 10)) {
      tooBig = true;
      continue;
    }
    value = value * 10 + digit;
  }
  if (i == digitsStart) return {ParsedLength::Kind::Invalid};
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  }
  // What follows the number must be a blank (then anything: attributes).
  if (i < text.size() && !isBlank(text[i])) return {ParsedLength::Kind::Invalid};

  // No track lasts that long; like a negative length, it says nothing.
  if (tooBig || (negative && value != 0)) return {ParsedLength::Kind::Unknown};
  return {ParsedLength::Kind::Seconds, value};
}

std::string lengthText(std::int64_t seconds) {
  char text[kLengthTextMax];
  return std::string(text, putLengthText(text, seconds));
}

char* putLengthText(char* out, std::int64_t seconds) {
  if (seconds < 0) return out;
  auto twoPlaces = [](char* at, std::int64_t n) {  // n is 0 to 99
    at[0] = static_cast<char>('0' + n / 10);
    at[1] = static_cast<char>('0' + n % 10);
    return at + 2;
  };
  const std::int64_t minutes = seconds / 60;
  if (minutes > 59) {
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = seconds - 3600 * hours;
    const std::int64_t m = rest / 60;
    out = std::to_chars(out, out + kLengthTextMax, hours).ptr;
    *out++ = ':';
    out = twoPlaces(out, m);
    *out++ = ':';
    return twoPlaces(out, rest - 60 * m);
  }
  // m:ss; the minutes are one or two digits.
  if (minutes < 10) {
    *out++ = static_cast<char>('0' + minutes);
  } else {
    out = twoPlaces(out, minutes);
  }
  *out++ = ':';
  return twoPlaces(out, seconds - 60 * minutes);
}

}  // namespace quillora
