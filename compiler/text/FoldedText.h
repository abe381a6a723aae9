// A text of the newer playlist formats as the page shows it: white space
// (blanks, tabs, line breaks) trimmed at both ends and every run of it inside
// made one blank, so a title can never split a line of the page.
#pragma once

#include <string>
#include <string_view>

#include "compiler/text/TextLimits.h"

namespace quillora {

class FoldedText {
 public:
  explicit FoldedText(std::size_t limit = kTextLimit) : limit_(limit) {}

  // Adds the next piece of the text; a run of white space may span pieces.
  // Returns false when the folded text would pass its limit of bytes; the
  // text then stops short.
  bool append(std::string_view piece);

  const std::string& text() const { return text_; }
  // Sets the text to one that is folded already and within the limit: a
  // copy, without folding it again.
  void assignFolded(std::string_view text) {
    text_.assign(text);
    pendingBlank_ = false;
  }
  // Drops the first `count` bytes and the blank that may then lead.
  void dropFront(std::size_t count);
  void clear() {
    text_.clear();
    pendingBlank_ = false;
  }

 private:
  std::size_t limit_;
  std::string text_;
  bool pendingBlank_ = false;  // white space after the last kept byte
};

// The whole of `text` folded, without a limit.
std::string folded(std::string_view text);

inline bool isWhiteSpace(char c) {
  return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

}  // namespace quillora
