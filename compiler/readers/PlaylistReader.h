// The narrow interface that each playlist format's reader implements.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "compiler/readers/PlaylistError.h"
#include "compiler/readers/TrackSink.h"
#include "compiler/text/LineReader.h"
#include "compiler/text/TextLimits.h"
#include "platform/Files.h"

namespace quillora {

class PlaylistReader {
 public:
  virtual ~PlaylistReader() = default;
  // Reads the playlist's bytes to their end and reports its tracks. Throws
  // PlaylistError or FileError.
  virtual void read(ByteSource& playlist, TrackSink& tracks) = 0;

  // Whether tracks that follow each other may be held in one media file (a
  // CUE sheet's FILE holds many): a location that the next track names again
  // is then that same file, not a second entry of it.
  virtual bool tracksShareFiles() const { return false; }
};

// A reader of a text format: the playlist's bytes as lines, after the
// byte-order mark (PlaylistText), in a buffer of `lineBuffer` bytes; a sink
// that wants to see the lines gets each one first (ShownLines). A line is
// held whole up to kLineHold bytes (TextLimits.h); the rest of a longer one
// comes in pieces (LineReader::more).
class LinePlaylistReader : public PlaylistReader {
 public:
  explicit LinePlaylistReader(std::size_t lineBuffer = 64 * 1024) : lineBuffer_(lineBuffer) {}
  void read(ByteSource& playlist, TrackSink& tracks) final;

 protected:
  virtual void readLines(LineReader& lines, TrackSink& tracks) = 0;

 private:
  std::size_t lineBuffer_;
};

// Helpers shared by the readers.
inline std::string_view skipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return text.substr(i);
}
inline std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}
// A short, printable excerpt of a playlist text for an error message.
std::string excerpt(std::string_view text);
// Reports the length of a length text. One that is not a number goes to
// TrackSink::passOverLength, and throws PlaylistError unless it is passed over.
void reportLength(TrackSink& tracks, std::string_view text, std::uint64_t lineNumber);
// A line that cannot be taken apart: throws `fault` unless the sink passes
// over it (TrackSink::passOverLine).
void rejectLine(TrackSink& tracks, const PlaylistError& fault);
// Hands `first` (a line's end, or the start of one that goes on) and the
// pieces that follow it to `put`, without the blanks that end the line. Only
// a run of blanks inside the line is held, until what follows it shows that
// it does not end the line.
void putTrimmedPieces(LineReader& lines, std::string_view first,
                      const std::function<void(std::string_view)>& put);
// The rest of a line that goes on, after `first`, in one text: for the few
// texts that are needed whole.
std::string wholeLine(LineReader& lines, std::string_view first);

}  // namespace quillora
