// Playlists and the settings file as lines: a line ends at CR, LF or CR LF,
// whichever program wrote it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace quillora {

// Splits a byte stream into lines. The last line needs no line end, and a
// line end after it adds no empty line.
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

}  // namespace quillora
