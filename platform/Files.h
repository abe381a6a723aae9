// Byte streams: what the page compiler and the settings file read from and
// write to, whatever holds the bytes.
#pragma once

#include <cstddef>
#include <stdexcept>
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

}  // namespace quillora
