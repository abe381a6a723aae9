// The page as lines: every line ends with CR LF, and the bytes reach the
// file in large blocks.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/Files.h"

namespace quillora {

// Buffers text and hands it to a sink in blocks of the buffer's size. A text
// larger than the buffer goes to the sink as it is, so one huge line never
// piles up in memory.
class LineWriter {
 public:
  explicit LineWriter(ByteSink& sink, std::size_t bufferSize = 64 * 1024);

  LineWriter& operator<<(std::string_view text) {
    if (text.size() > capacity_ - size_) {
      writeLarge(text);
    } else if (!text.empty()) {
      std::memcpy(buffer_.get() + size_, text.data(), text.size());
      size_ += text.size();
    }
    return *this;
  }
  LineWriter& operator<<(char c) { return *this << std::string_view(&c, 1); }
  LineWriter& operator<<(std::uint64_t number) {
    char* const at = room(20);  // the most digits of a 64-bit number
    added(static_cast<std::size_t>(std::to_chars(at, at + 20, number).ptr - at));
    return *this;
  }

  // For text made in place: room() gives space for `size` more bytes at the
  // end of the buffer (flushing, or growing the buffer, when it lacks them);
  // added() then keeps the first `count` bytes written there.
  char* room(std::size_t size) {
    if (size > capacity_ - size_) makeRoom(size);
    return buffer_.get() + size_;
  }
  void added(std::size_t count) { size_ += count; }

  // Ends the current line with CR LF.
  void endLine() { *this << std::string_view("\r\n", 2); }

  // Writes what is buffered and commits the sink.
  void commit();

 private:
  void flush();
  void writeLarge(std::string_view text);
  void makeRoom(std::size_t size);

  ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

}  // namespace quillora
