#include "compiler/text/FoldedText.h"

#include <cstdint>

namespace quillora {

bool FoldedText::append(std::string_view piece) {
  const char* at = piece.data();
  const char* const end = at + piece.size();
  while (at != end) {
    if (isWhiteSpace(*at)) {
      pendingBlank_ = !text_.empty();
      ++at;
      continue;
    }
    // A stretch already folded: words with single blanks between them,
    // taken in one piece.
    const char* stop = at + 1;
    while (stop != end &&
           (!isWhiteSpace(*stop) || (*stop == ' ' && stop + 1 != end && !isWhiteSpace(stop[1])))) {
      ++stop;
    }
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
