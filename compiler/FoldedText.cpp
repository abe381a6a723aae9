/*
 * Collapses whitespace runs into single spaces up to a byte limit, across pieces appended in turn;
 * folded sets no limit.
 */
#include "compiler/FoldedText.h"

#include <cstdint>

namespace quillora {

bool FoldedText::append(std::string_view piece) {
  std::size_t i = 0;
  while (i < piece.size()) {
    if (isWhiteSpace(piece[i])) {
      pendingBlank_ = !text_.empty();
      while (i < piece.size() && isWhiteSpace(piece[i])) ++i;
      continue;
    }
    std::size_t end = i;
    while (end < piece.size() && !isWhiteSpace(piece[end])) ++end;
    const std::size_t added = end - i + (pendingBlank_ ? 1 : 0);
    // A word that would pass the limit is refused whole, keeping the words before it; the
    // subtraction relies on text_ never exceeding limit_.
    if (added > limit_ - text_.size()) return false;
    if (pendingBlank_) text_.push_back(' ');
    pendingBlank_ = false;
    text_.append(piece.substr(i, end - i));
    i = end;
  }
  return true;
}

void FoldedText::dropFront(std::size_t count) {
  text_.erase(0, count);
  // The text never starts with a blank.
  if (!text_.empty() && text_.front() == ' ') text_.erase(0, 1);
}

std::string folded(std::string_view text) {
  FoldedText out(SIZE_MAX);
  out.append(text);
  return out.text();
}

}  // namespace quillora
