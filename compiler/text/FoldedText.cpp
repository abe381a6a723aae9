#include "compiler/text/FoldedText.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quillora {

namespace {

// The first byte at or after `at` that is a control byte or a blank (at most
// 0x20), or `end`. Eight bytes are looked at together: the lowest flagged
// byte of a word is exact, since a borrow only runs towards higher bytes.
const char* firstLowByte(const char* at, const char* const end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = kOnes * 0x80;
    for (; end - at >= 8; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, at, 8);
      const std::uint64_t low = (word - kOnes * 0x21) & ~word & kHighs;
      if (low != 0) return at + std::countr_zero(low) / 8;
    }
  }
  while (at != end && static_cast<unsigned char>(*at) > ' ') ++at;
  return at;
}

// The end of a stretch that is folded already, from `at` (not white space):
// words with single blanks between them.
const char* foldedStretchEnd(const char* at, const char* const end) {
  for (;;) {
    at = firstLowByte(at, end);
    if (at == end) return end;
    if (!isWhiteSpace(*at)) {
      ++at;
    } else if (*at == ' ' && at + 1 != end && !isWhiteSpace(at[1])) {
      at += 2;
    } else {
      return at;
    }
  }
}

}  // namespace

bool FoldedText::append(std::string_view piece) {
  const char* at = piece.data();
  const char* const end = at + piece.size();
  while (at != end) {
    if (isWhiteSpace(*at)) {
      pendingBlank_ = !text_.empty();
      ++at;
      continue;
    }
    const char* stop = foldedStretchEnd(at + 1, end);
    const std::size_t size = static_cast<std::size_t>(stop - at);
    if (size + (pendingBlank_ ? 1 : 0) > limit_ - text_.size()) return false;
    if (pendingBlank_) text_.push_back(' ');
    pendingBlank_ = false;
    text_.append(at, size);
    at = stop;
  }
  return true;
}

void FoldedText::dropFront(std::size_t count) {
  text_.erase(0, count);
  if (!text_.empty() && text_.front() == ' ') text_.erase(0, 1);
}

std::string folded(std::string_view text) {
  FoldedText out(SIZE_MAX);
  out.append(text);
  return out.text();
}

}  // namespace quillora
