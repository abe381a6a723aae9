#include "compiler/text/HtmlEscape.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quillora {

namespace {

bool isSpecial(char c) {
  switch (c) {
    case '&':
    case '<':
    case '>':
    case '"':
      return true;
    default:
      return false;
  }
}

// The entity of a special byte, padded so that it can be copied as one word.
struct Entity {
  char text[8];
  std::size_t size;
};

// A high bit in each byte of `word` that is '"', '&', '<' or '>'; exact up
// to the first such byte, which is all the caller looks at. '"' and '&' (0x22,
// 0x26) differ only in bit 2, '<' and '>' (0x3C, 0x3E) only in bit 1, so two
// byte comparisons cover all four.
std::uint64_t specialBytes(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  auto zeroBytes = [](std::uint64_t v) { return (v - kOnes) & ~v & (kOnes * 0x80); };
  return zeroBytes((word | kOnes * 0x04) ^ (kOnes * 0x26)) |
         zeroBytes((word | kOnes * 0x02) ^ (kOnes * 0x3E));
}

}  // namespace

char* putEntity(char* out, char c) {
  static constexpr Entity kAmp{"&amp;", 5}, kLt{"&lt;", 4}, kGt{"&gt;", 4}, kQuot{"&quot;", 6};
  const Entity& entity = c == '&' ? kAmp : c == '<' ? kLt : c == '>' ? kGt : kQuot;
  std::memcpy(out, entity.text, sizeof entity.text);
  return out + entity.size;
}

// Eight bytes at a time are copied and searched together.
char* escapeInto(char* out, std::string_view text) {
  const char* in = text.data();
  const char* const end = in + text.size();
  if (std::endian::native == std::endian::little && text.size() >= 8) {
    while (in != end) {
      std::uint64_t word;
      std::size_t count = 8;
      if (end - in >= 8) {
        std::memcpy(&word, in, 8);
      } else {
        // The last eight bytes, those already done shifted out; the zero
        // bytes shifted in are not special.
        count = static_cast<std::size_t>(end - in);
        std::memcpy(&word, end - 8, 8);
        word >>= 8 * (8 - count);
      }
      std::memcpy(out, &word, 8);
      const std::uint64_t special = specialBytes(word);
      if (special == 0) {
        in += count;
        out += count;
      } else {
        const std::size_t plain = static_cast<std::size_t>(std::countr_zero(special)) / 8;
        out = putEntity(out + plain, in[plain]);
        in += plain + 1;
      }
    }
    return out;
  }
  for (; in != end; ++in) {
    if (isSpecial(*in)) {
      out = putEntity(out, *in);
    } else {
      *out++ = *in;
    }
  }
  return out;
}

std::string htmlEscape(std::string_view text) {
  std::string out(escapedRoom(text.size()), '\0');
  out.resize(static_cast<std::size_t>(escapeInto(out.data(), text) - out.data()));
  return out;
}

void writeEscaped(LineWriter& out, std::string_view text) {
  constexpr std::size_t kPiece = 4096;
  for (std::size_t at = 0; at < text.size(); at += kPiece) {
    const std::string_view piece = text.substr(at, kPiece);
    char* const start = out.room(escapedRoom(piece.size()));
    out.added(static_cast<std::size_t>(escapeInto(start, piece) - start));
  }
}

}  // namespace quillora
