#include "compiler/text/PageText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "compiler/text/HtmlEscape.h"

namespace quillora {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252's characters for the bytes 0x80 to 0x9F (0 where it has none);
// from 0xA0 on its characters are the Latin-1 code points of the same number.
constexpr std::array<char16_t, 32> kWindows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char* putCodePoint(char* out, char32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Code points that HTML's parser reports as errors in text.
bool unwanted(char32_t cp) {
  const bool control = (cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp < 0xA0);
  const bool noncharacter = (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
  return control || noncharacter;
}

// The length of the valid UTF-8 sequence at `in` (of `size` bytes, at least
// one, the first 0x80 or more) and its code point, or 0 when there is none:
// a stray continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF, or a sequence cut short.
std::size_t decodeSequence(const unsigned char* in, std::size_t size, char32_t& cp) {
  const unsigned char lead = in[0];
  std::size_t length;
  char32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, cp = lead & 0x07;
  } else {
    return 0;
  }
  if (size < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((in[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (in[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// Writes the character at in[at] and returns the position after it; with
// kHtml, the characters markup gives a meaning to as entities.
template <bool kHtml>
std::size_t putCharacter(char*& out, const unsigned char* in, std::size_t size, std::size_t at) {
  const unsigned char byte = in[at];
  if (byte < 0x80) {
    const char c = static_cast<char>(byte);
    if (kHtml && (c == '&' || c == '<' || c == '>' || c == '"')) {
      out = putEntity(out, c);
    } else {
      out = putCodePoint(out, unwanted(byte) ? kReplacement : byte);
    }
    return at + 1;
  }
  char32_t cp;
  if (const std::size_t length = decodeSequence(in + at, size - at, cp); length != 0) {
    if (unwanted(cp)) {
      out = putCodePoint(out, kReplacement);
    } else {
      std::memcpy(out, in + at, length);
      out += length;
    }
    return at + length;
  }
  cp = byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
  out = putCodePoint(out, cp == 0 ? kReplacement : cp);
  return at + 1;
}

// A high bit in each byte of `word` that needs more than a copy: 0x80 or
// more, a control character or one of & < > ". Exact up to the first such
// byte (a borrow only runs towards higher bytes), which is all that is used.
std::uint64_t unplainBytes(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHigh = kOnes * 0x80;
  auto zeroBytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  const std::uint64_t high = word & kHigh;
  const std::uint64_t belowSpace = (word - kOnes * 0x20) & ~word & kHigh;
  const std::uint64_t special = zeroBytes((word | kOnes * 0x04) ^ (kOnes * 0x26)) |
                                zeroBytes((word | kOnes * 0x02) ^ (kOnes * 0x3E)) |
                                zeroBytes(word ^ (kOnes * 0x7F));
  return high | belowSpace | special;
}

// Most bytes one input byte can become ("&quot;"), and the eight bytes past
// the end that a word copy may store.
constexpr std::size_t kBytesPerInput = 6;
constexpr std::size_t kWordSlack = 8;
// The longest UTF-8 sequence: a piece may run this far past its limit.
constexpr std::size_t kLongestSequence = 4;

// Converts the text from `at` on until at least `limit` bytes are done (or
// the text ends); returns the position after the last character converted.
template <bool kHtml>
std::size_t convert(char*& out, std::string_view text, std::size_t at, std::size_t limit) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  const std::size_t stop = std::min(size, at + limit);
  if constexpr (std::endian::native == std::endian::little) {
    while (at + 8 <= stop) {
      std::uint64_t word;
      std::memcpy(&word, in + at, 8);
      // The plain bytes before the first that is not go as one copy.
      const std::uint64_t unplain = unplainBytes(word);
      const std::size_t plain = unplain == 0 ? 8 : std::countr_zero(unplain) / 8;
      std::memcpy(out, &word, 8);
      out += plain;
      at += plain;
      if (plain != 8) at = putCharacter<kHtml>(out, in, size, at);
    }
  }
  while (at < stop) at = putCharacter<kHtml>(out, in, size, at);
  return at;
}

template <bool kHtml>
std::string converted(std::string_view bytes) {
  std::string out(kBytesPerInput * bytes.size() + kWordSlack, '\0');
  char* end = out.data();
  convert<kHtml>(end, bytes, 0, bytes.size());
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

}  // namespace

std::string pageText(std::string_view bytes) { return converted<true>(bytes); }

std::size_t cutCharacterAtEnd(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return back < length ? back : 0;
  }
  return 0;
}

std::string validText(std::string_view bytes) { return converted<false>(bytes); }

bool isValidUtf8(std::string_view bytes) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size();) {
    if (in[at] < 0x80) {
      ++at;
      continue;
    }
    char32_t cp;
    const std::size_t length = decodeSequence(in + at, bytes.size() - at, cp);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

void writePageText(LineWriter& out, std::string_view bytes) {
  constexpr std::size_t kPiece = 4096;
  for (std::size_t at = 0; at < bytes.size();) {
    char* const start = out.room(kBytesPerInput * (kPiece + kLongestSequence) + kWordSlack);
    char* end = start;
    at = convert<true>(end, bytes, at, kPiece);
    out.added(static_cast<std::size_t>(end - start));
  }
}

}  // namespace quillora
