/*
 * Buffers bytes for a sink. Every path that writes to the sink directly or replaces the buffer
 * flushes first, so bytes reach the sink in their order.
 */
#include "compiler/text/LineWriter.h"

namespace quillora {

LineWriter::LineWriter(ByteSink& sink, std::size_t bufferSize)
    : sink_(sink),
      buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)),
      capacity_(bufferSize) {}

void LineWriter::flush() {
  if (size_ == 0) return;
  sink_.write(std::string_view(buffer_.get(), size_));
  size_ = 0;
}

void LineWriter::writeLarge(std::string_view text) {
  flush();
  if (text.size() <= capacity_) {
    *this << text;
  } else {
    sink_.write(text);
  }
}

void LineWriter::makeRoom(std::size_t size) {
  flush();
  if (size > capacity_) {
    // The buffer was flushed just above, so replacing it loses nothing; it stays this large
    // afterwards.
    buffer_ = std::make_unique_for_overwrite<char[]>(size);
    capacity_ = size;
  }
}

void LineWriter::commit() {
  flush();
  sink_.commit();
}

}  // namespace quillora
