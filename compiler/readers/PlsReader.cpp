#include "compiler/readers/PlsReader.h"

#include <optional>

namespace quillora {

namespace {

// The value of a line "KeyN=value" whose key begins with `key`: keys are
// matched after leading blanks, in this letter case.
std::optional<std::string_view> valueOf(std::string_view body, std::string_view key) {
  if (!body.starts_with(key)) return std::nullopt;
  const auto equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return body.substr(equals + 1);
}

// A count as written: a whole decimal number between blanks.
std::optional<std::uint64_t> wholeCount(std::string_view text) {
  text = trimTrailingBlanks(skipBlanks(text));
  // Nineteen digits always fit in 64 bits.
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// A File line is an entry; NumberOfEntries says how many there are.
void reportEntries(std::string_view body, LineReader& lines, TrackSink& tracks) {
  const std::uint64_t number = lines.lineNumber();
  if (const auto file = valueOf(body, "File")) {
    if (!lines.goesOn()) {
      tracks.listedEntry(trimTrailingBlanks(*file), number);
      return;
    }
    bool first = true;
    putTrimmedPieces(lines, *file, [&](std::string_view piece) {
      first ? tracks.listedEntry(piece, number) : tracks.moreLocation(piece);
      first = false;
    });
  } else if (const auto count = valueOf(body, kPlsEntryCountKey)) {
    tracks.declaredEntries(trimTrailingBlanks(*count), wholeCount(*count), number);
  }
}

}  // namespace

void PlsReader::readLines(LineReader& lines, TrackSink& tracks) {
  // Only a sink that looks for faults is told of the entries and length lines.
  const bool faults = tracks.looksForFaults();
  std::string_view line;
  while (lines.next(line)) {
    std::string_view body = skipBlanks(line);
    if (body.starts_with("Title")) {
      std::string_view rest = body.substr(5);
      auto equals = rest.find('=');
      if (equals == std::string_view::npos) {
        rejectLine(tracks, PlaylistError(lines.lineNumber(),
                                         "the Title line has no \"=\": " + excerpt(body)));
        continue;
      }
      tracks.beginTrack(rest.substr(equals + 1), lines.lineNumber());
      std::string_view piece;
      while (lines.more(piece)) tracks.moreTitle(piece);
    } else if (body.starts_with("Lengt")) {
      // Six characters go: the whole word "Length".
      std::string_view rest = body.substr(std::min<std::size_t>(6, body.size()));
      auto equals = rest.find('=');
      if (equals == std::string_view::npos) {
        rejectLine(tracks, PlaylistError(lines.lineNumber(),
                                         "the Length line has no \"=\": " + excerpt(body)));
        continue;
      }
      if (faults) tracks.lengthLine(lines.lineNumber());
      reportLength(tracks, rest.substr(equals + 1), lines.lineNumber());
    } else if (faults) {
      reportEntries(body, lines, tracks);
    }
  }
}

}  // namespace quillora
