/*
 * Reads a byte source one buffer at a time and hands out each line as a view into that buffer when
 * it lies whole there, or into long_ when it spans buffers. next() tries the fast path and falls
 * back to nextSlow(). A line longer than holdLimit_ comes out through handOutPiece() and then
 * more(); next() drains whatever more() was not asked for. skipLf_ carries a CR across calls and
 * buffers, so CR LF makes one line end.
 */
#include "compiler/text/LineReader.h"

#include <cstring>

#include "compiler/text/PageText.h"
#if __has_include(<experimental/simd>)
#include <experimental/simd>
#define QUILLORA_HAS_SIMD 1
#endif

namespace quillora {

LineReader::LineReader(ByteSource& source, std::size_t bufferSize, std::size_t holdLimit)
    : source_(source),
      buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)),
      capacity_(bufferSize),
      holdLimit_(holdLimit) {}

bool LineReader::fill() {
  // Once the source has given zero bytes it is never read again, so the end of the data stays
  // reached.
  if (atEnd_) return false;
  begin_ = 0;
  end_ = source_.read(buffer_.get(), capacity_);
  if (end_ == 0) atEnd_ = true;
  return end_ != 0;
}

std::size_t LineReader::lineEnd(std::size_t from) const {
  const char* const bytes = buffer_.get();
#ifdef QUILLORA_HAS_SIMD
  // Sixteen bytes are compared at a time, the last few one by one.
  using Block = std::experimental::fixed_size_simd<char, 16>;
  for (; from + Block::size() <= end_; from += Block::size()) {
    const Block block(bytes + from, std::experimental::element_aligned);
    const auto ends = block == '\r' || block == '\n';
    if (std::experimental::any_of(ends)) {
      return from + static_cast<std::size_t>(std::experimental::find_first_set(ends));
    }
  }
#endif
  for (; from < end_; ++from) {
    if (bytes[from] == '\r' || bytes[from] == '\n') return from;
  }
  return end_;
}

bool LineReader::next(std::string_view& line) {
  if (goesOn_) {
    std::string_view rest;
    while (more(rest)) {
    }
  }
  // The common case: the whole line is in the buffer.
  std::size_t from = begin_;
  // A CR ended the line before, so an LF right after it is the second half of that line end, not
  // an empty line.
  if (skipLf_ && from != end_ && buffer_[from] == '\n') ++from;
  if (from != end_) {
    begin_ = from;
    skipLf_ = false;
    const std::size_t stop = lineEnd(begin_);
    if (stop != end_) {
      line = std::string_view(buffer_.get() + begin_, stop - begin_);
      skipLf_ = buffer_[stop] == '\r';
      begin_ = stop + 1;
      ++lineNumber_;
      return true;
    }
  }
  // skipLf_ is cleared only when bytes follow the CR, so an LF that opens the next buffer is still
  // swallowed there.
  return nextSlow(line);
}

bool LineReader::nextSlow(std::string_view& line) {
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
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[begin_] == '\n') {
        ++begin_;
        continue;
      }
    }
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    const char* stop = buffer_.get() + lineEnd(begin_);
    if (stop == start + available) {
      // No line end in the buffer: keep the piece and read on.
      long_.append(start, available);
      begin_ = end_;
      spansBuffers = true;
      if (long_.size() > holdLimit_) {
        ++lineNumber_;
        goesOn_ = true;
        handOutPiece(line);
        return true;
      }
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

void LineReader::handOutPiece(std::string_view& piece) {
  // For example, a buffer ending in E2 82, the first two bytes of a three-byte character, gives a
  // cut of 2; those bytes wait in kept_ to begin the next piece.
  const std::size_t cut = cutCharacterAtEnd(long_);
  kept_.assign(long_, long_.size() - cut, cut);
  long_.resize(long_.size() - cut);
  piece = long_;
}

bool LineReader::more(std::string_view& piece) {
  if (!goesOn_) return false;
  long_.assign(kept_);
  kept_.clear();
  for (;;) {
    if (begin_ == end_ && !fill()) {
      // The data ends with this line.
      goesOn_ = false;
      piece = long_;
      return !long_.empty();
    }
    const std::size_t stop = lineEnd(begin_);
    long_.append(buffer_.get() + begin_, stop - begin_);
    if (stop != end_) {
      begin_ = stop + 1;
      skipLf_ = buffer_[stop] == '\r';
      goesOn_ = false;
      piece = long_;
      return !long_.empty();
    }
    begin_ = end_;
    handOutPiece(piece);
    if (!piece.empty()) return true;
    // Every byte was held back as a cut-short character, so nothing is handed out yet; long_ takes
    // those bytes back and reading goes on.
    long_.swap(kept_);
  }
}

}  // namespace quillora
