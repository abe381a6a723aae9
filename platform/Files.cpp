/*
 * Splits a byte source into lines and writes lines to a byte sink through a buffer. LineReader
 * accepts CR, LF or CRLF line ends and hands out a view into its read buffer, or into `long_` when
 * a line spans refills. LineWriter ends each line with CRLF and passes its buffer to the sink once
 * it reaches the threshold. commit() flushes before it commits the sink.
 */
#include "platform/Files.h"

#include <charconv>
#include <cstring>

namespace quillora {

LineReader::LineReader(ByteSource& source, std::size_t bufferSize)
    : source_(source), buffer_(new char[bufferSize]), capacity_(bufferSize) {}

bool LineReader::fill() {
  if (atEnd_) return false;
  begin_ = 0;
  end_ = source_.read(buffer_.get(), capacity_);
  // A read of zero bytes marks the end, and later calls never read again.
  if (end_ == 0) atEnd_ = true;
  return end_ != 0;
}

bool LineReader::next(std::string_view& line) {
  // The returned view lasts only until the next call, which clears `long_` and may refill the
  // buffer.
  long_.clear();
  bool spansBuffers = false;
  for (;;) {
    if (begin_ == end_ && !fill()) {
      // End of data: a pending partial line is the last line.
      if (!spansBuffers) return false;
      ++lineNumber_;
      line = long_;
      return true;
    }
    // A CR ended the previous line, possibly at the end of a buffer. A following LF is dropped so
    // that CRLF counts once: "a\r" then "\nb" gives "a" and "b".
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[begin_] == '\n') {
        ++begin_;
        continue;
      }
    }
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    const char* stop = start;
    const char* const limit = start + available;
    while (stop != limit && *stop != '\r' && *stop != '\n') ++stop;
    if (stop == limit) {
      // No line end in the buffer: keep the piece and read on.
      long_.append(start, available);
      begin_ = end_;
      spansBuffers = true;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(stop - start);
    begin_ += length + 1;
    if (*stop == '\r') skipLf_ = true;
    ++lineNumber_;
    if (spansBuffers) {
      long_.append(start, length);
      line = long_;
    } else {
      line = std::string_view(start, length);
    }
    return true;
  }
}

LineWriter::LineWriter(ByteSink& sink, std::size_t bufferSize)
    : sink_(sink), threshold_(bufferSize) {
  // Lines are flushed only at endLine(), after the buffer has passed the threshold, so the buffer
  // gets room beyond it.
  buffer_.reserve(bufferSize + 1024);
}

LineWriter& LineWriter::operator<<(std::uint64_t number) {
  // 24 characters hold the 20 digits of the largest 64-bit number.
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  buffer_.append(digits, result.ptr);
  return *this;
}

void LineWriter::endLine() {
  buffer_.append("\r\n", 2);
  if (buffer_.size() >= threshold_) flush();
}

void LineWriter::writeLarge(std::string_view text) {
  // Flushing first keeps the buffered text before `text`. Text at or above the threshold then
  // skips the buffer.
  flush();
  if (text.size() >= threshold_) {
    sink_.write(text);
  } else {
    buffer_.append(text);
  }
}

void LineWriter::flush() {
  if (buffer_.empty()) return;
  sink_.write(buffer_);
  buffer_.clear();
}

void LineWriter::commit() {
  flush();
  sink_.commit();
}

}  // namespace quillora
