// Byte streams behind the platform interface, and line-oriented text reading
// and writing on top of them.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Buffers text and hands it to a sink in large blocks; every line ends with
// CR LF.
class LineWriter {
 public:
  explicit LineWriter(ByteSink& sink, std::size_t bufferSize = 64 * 1024);

  LineWriter& operator<<(std::string_view text) {
    if (buffer_.size() + text.size() < threshold_) {
      buffer_.append(text);
    } else {
      writeLarge(text);  // keeps one huge line from piling up
    }
    return *this;
  }
  LineWriter& operator<<(char c) {
    buffer_.push_back(c);
    return *this;
  }
  LineWriter& operator<<(std::uint64_t number);

  // Ends the current line with CR LF.
  void endLine();

  // Writes what is buffered and commits the sink.
  void commit();

 private:
  void flush();
  // Flushes the buffer and hands a piece of a buffer's size or more straight
  // to the sink, so that a huge title is not copied.
  void writeLarge(std::string_view text);

  ByteSink& sink_;
  std::string buffer_;
  std::size_t threshold_;
};

}  // namespace quillora
