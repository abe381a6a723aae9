#include "compiler/readers/ShownLines.h"

#include <algorithm>

namespace quillora {

ShownLines::ShownLines(ByteSource& text, TrackSink& tracks) : text_(text), tracks_(tracks) {
  // The sink takes a long line in pieces, so only a buffer of it is held
  // here; the reader holds what it needs.
  constexpr std::size_t kBuffer = 64 * 1024;
  if (tracks.looksForFaults()) lines_.emplace(text, kBuffer, kBuffer);
}

std::size_t ShownLines::read(char* buffer, std::size_t size) {
  if (!lines_) return text_.read(buffer, size);
  if (size == 0 || (!pending_ && !nextLine())) return 0;
  // A line that goes on is shown and handed out a piece at a time.
  while (line_.empty() && lines_->goesOn() && lines_->more(line_)) {
    tracks_.textLine(line_, lines_->lineNumber());
  }
  const std::size_t count = std::min(size, line_.size());
  std::copy_n(line_.data(), count, buffer);
  line_.remove_prefix(count);
  if (count < size && line_.empty() && !lines_->goesOn()) {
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
