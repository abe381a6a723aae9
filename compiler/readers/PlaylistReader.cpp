/*
 * Holds the helpers that all format readers share, and the text pipeline of every line-based
 * reader: read stacks PlaylistText on the byte source, ShownLines on that text and LineReader on
 * top, then hands the lines to the format's readLines. Faults go through rejectLine and
 * reportLength, which throw PlaylistError unless the sink chooses to pass over them.
 */
#include "compiler/readers/PlaylistReader.h"

#include "compiler/readers/ShownLines.h"
#include "compiler/text/PlaylistText.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

// At most 60 bytes are kept, with bytes below 0x20 shown as '?'. For example, a 70-byte text gives
// its first 60 bytes, then "...", all in quotes.
std::string excerpt(std::string_view text) {
  constexpr std::size_t kLimit = 60;
  std::string out = "\"";
  for (char c : text.substr(0, kLimit)) {
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  }
  if (text.size() > kLimit) out += "...";
  return out + "\"";
}

void LinePlaylistReader::read(ByteSource& playlist, TrackSink& tracks) {
  PlaylistText text(playlist);
  ShownLines shown(text, tracks);
  // Lines are drawn through ShownLines, so a sink that wants the lines sees each one before
  // readLines acts on it.
  LineReader lines(shown, lineBuffer_, kLineHold);
  readLines(lines, tracks);
}

namespace {

// Kept apart from reportLength, whose every call is on the way of each track.
[[gnu::noinline]] void malformedLength(TrackSink& tracks, std::string_view text,
                                       std::uint64_t lineNumber) {
  const PlaylistError fault(lineNumber, "the length " + excerpt(text) + " is not a number");
  if (!tracks.passOverLength(fault)) throw fault;
}

}  // namespace

void reportLength(TrackSink& tracks, std::string_view text, std::uint64_t lineNumber) {
  ParsedLength length = parseLength(text);
  switch (length.kind) {
    case ParsedLength::Kind::Invalid:
      // If the sink passes over the fault, no trackLength call is made for this length.
      malformedLength(tracks, text, lineNumber);
      return;
    case ParsedLength::Kind::Unknown:
      tracks.trackLength(kUnknownLength);
      return;
    case ParsedLength::Kind::Seconds:
      tracks.trackLength(length.seconds);
      return;
  }
}

void rejectLine(TrackSink& tracks, const PlaylistError& fault) {
  if (!tracks.passOverLine(fault)) throw fault;
}

// For example, pieces "ab " then "cd  " give "ab", " ", "cd". The inner blank is put only once
// "cd" shows that the line goes on, and the last two blanks are dropped.
void putTrimmedPieces(LineReader& lines, std::string_view first,
                      const std::function<void(std::string_view)>& put) {
  std::string_view piece = first;
  std::string blanks;  // held: they end the line unless more follows
  bool any = false;
  bool more = true;
  while (more) {
    const std::string_view kept = trimTrailingBlanks(piece);
    if (!kept.empty()) {
      if (!blanks.empty()) put(blanks);
      put(kept);
      blanks.clear();
      any = true;
    }
    blanks.append(piece.substr(kept.size()));
    more = lines.more(piece);
  }
  // A text of blanks only is an empty one.
  if (!any) put({});
}

// Unlike the pieces, the result is not bounded by kLineHold.
std::string wholeLine(LineReader& lines, std::string_view first) {
  std::string whole(first);
  std::string_view piece;
  while (lines.more(piece)) whole.append(piece);
  return whole;
}

}  // namespace quillora
