// Byte streams behind the platform interface, and line-oriented text reading
// and writing on top of them.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillora {

// A file operation that failed; the message names the file and the reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sequential reader of a file's bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes; returns 0 only at the end of the data.
  // Throws FileError when the read fails.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// Writer that replaces a file as a whole: nothing is visible at the file's
// path until commit() succeeds, and a sink destroyed without a commit leaves
// the old file exactly as it was.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;  // throws FileError
  virtual void commit() = 0;                       // throws FileError
};

// Splits a byte stream into lines. A line ends at CR, LF or CR LF; the last
// line needs no line end, and a line end after it adds no empty line.
class LineReader {
 public:
  explicit LineReader(ByteSource& source, std::size_t bufferSize = 64 * 1024);

  // Sets `line` to the next line without its line end and returns true, or
  // returns false at the end of the data. The view stays valid until the
  // next call. Throws FileError when the source fails.
  bool next(std::string_view& line);

  // Number of the line last returned, counting from 1.
  std::uint64_t lineNumber() const { return lineNumber_; }

 private:
  bool fill();
  // next() for a line that is not whole in the buffer, or at the end.
  bool nextSlow(std::string_view& line);
  // Position in the buffer of the first CR or LF at or after `from`, or end_.
  std::size_t lineEnd(std::size_t from) const;

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool skipLf_ = false;  // the previous line ended with CR; a following LF belongs to it
  std::string long_;     // a line that does not fit in one buffer
  std::uint64_t lineNumber_ = 0;
};

// Buffers text and hands it to a sink in blocks of the buffer's size; every
// line ends with CR LF. A text larger than the buffer goes to the sink as it
// is, so one huge line never piles up in memory.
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
