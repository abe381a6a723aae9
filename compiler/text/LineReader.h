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
//
// A line is held whole up to `holdLimit` bytes (or the buffer's size, if that
// is more). A longer one comes in pieces: next() gives its first piece (at
// least holdLimit bytes), goesOn() says that more follows, and more() gives
// the rest a buffer at a time, so memory never follows a line's length. Pieces are cut between
// UTF-8 characters wherever the bytes are UTF-8, so each piece can be converted on its own and give
// the same text as the whole line.
class LineReader {
 public:
  // Lines come whole, however long they are.
  static constexpr std::size_t kWholeLines = SIZE_MAX;

  explicit LineReader(ByteSource& source, std::size_t bufferSize = 64 * 1024,
                      std::size_t holdLimit = kWholeLines);

  // Sets `line` to the next line without its line end (or to its first piece)
  // and returns true, or returns false at the end of the data; the rest of a
  // line that goes on is passed over. The view stays valid until the next
  // call of next() or more(). Throws FileError when the source fails.
  bool next(std::string_view& line);

  // Whether the line last returned goes on past what next() and more() have
  // given of it.
  bool goesOn() const { return goesOn_; }

  // Sets `piece` to the next piece of a line that goes on and returns true,
  // or returns false once the line has ended.
  bool more(std::string_view& piece);

  // Number of the line last returned, counting from 1.
  std::uint64_t lineNumber() const { return lineNumber_; }

 private:
  bool fill();
  // next() for a line that is not whole in the buffer, or at the end.
  bool nextSlow(std::string_view& line);
  // Position in the buffer of the first CR or LF at or after `from`, or end_.
  std::size_t lineEnd(std::size_t from) const;
  // Hands out long_ as a piece of a line that goes on, keeping back the
  // start of a UTF-8 character that the buffer cut short.
  void handOutPiece(std::string_view& piece);

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t holdLimit_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool skipLf_ = false;  // the previous line ended with CR; a following LF belongs to it
  bool goesOn_ = false;  // the line last returned has more pieces
  std::string long_;     // a line that does not fit in one buffer, or a piece of one
  std::string kept_;     // the cut-short character that begins the next piece
  std::uint64_t lineNumber_ = 0;
};

}  // namespace quillora
