#include "compiler/readers/ShownLines.h"

#include <algorithm>

namespace quillora {

ShownLines::ShownLines(ByteSource& text, TrackSink& tracks) : text_(text), tracks_(tracks) {
  if (tracks.looksForFaults()) lines_.emplace(text);
}

std::size_t ShownLines::read(char* buffer, std::size_t size) {
  if (!lines_) return text_.read(buffer, size);
  if (size == 0 || (!pending_ && !nextLine())) return 0;
  const std::size_t count = std::min(size, line_.size());
  std::copy_n(line_.data(), count, buffer);
  line_.remove_prefix(count);
  if (count < size && line_.empty()) {
    buffer[count] = '\n';
    pending_ = false;
    return count + 1;
  }
  return count;
}

bool ShownLines::nextLine() {
  if (!lines_->next(line_)) return false;
  tracks_.textLine(line_, lines_->lineNumber());
  pending_ = true;
  return true;
}

}  // namespace quillora
