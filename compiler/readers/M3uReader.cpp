#include "compiler/readers/M3uReader.h"

#include "compiler/text/TrackLength.h"

namespace quillora {

namespace {

constexpr std::string_view kNameMark = "#PLAYLIST:";
// The tags of an HLS streaming manifest, which is no list of tracks.
constexpr std::string_view kStreamingMark = "#EXT-X-";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string percentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hexValue(text[i + 1]);
      int low = hexValue(text[i + 2]);
      // An escaped CR or LF stays as written: it would split the page's line.
      const bool lineEnd = high == 0 && (low == 0xD || low == 0xA);
      if (high >= 0 && low >= 0 && !lineEnd) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::size_t findTitleComma(std::string_view entry) {
  bool quoted = false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == '"') {
      quoted = !quoted;
    } else if (entry[i] == ',' && !quoted) {
      return i;
    }
  }
  return entry.find(',');
}

std::string_view mediaFileName(std::string_view line) {
  std::string_view name = line;
  auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  auto dot = name.rfind('.');
  if (dot != std::string_view::npos && dot != 0) name = name.substr(0, dot);
  if (name.empty()) name = line;
  return name;
}

std::string titleFromMediaLine(std::string_view line) {
  if (line.find("://") != std::string_view::npos) return percentDecoded(mediaFileName(line));
  return std::string(mediaFileName(line));
}

void M3uReader::readLines(LineReader& lines, TrackSink& tracks) {
  // Set by an #EXTINF line: the next media line is its file, not a new track.
  bool described = false;
  const bool faults = tracks.looksForFaults();
  std::string_view line;
  while (lines.next(line)) {
    std::string_view body = skipBlanks(line);
    if (body.starts_with(kM3uTrackMark)) {
      std::string_view entry = body.substr(kM3uTrackMark.size());
      std::size_t comma = findTitleComma(entry);
      if (comma == std::string_view::npos) {
        const std::string reason = "the #EXTINF line has no comma before the title: ";
        rejectLine(tracks, PlaylistError(lines.lineNumber(), reason + excerpt(body)));
        continue;
      }
      described = true;
      if (!lines.goesOn()) {
        tracks.beginTrack(entry.substr(comma + 1), lines.lineNumber());
        reportLength(tracks, entry.substr(0, comma), lines.lineNumber());
        continue;
      }
      // A title too long to hold: the length is kept before its pieces
      // take the line's place.
      const std::string length(entry.substr(0, comma));
      tracks.beginTrack(entry.substr(comma + 1), lines.lineNumber());
      std::string_view piece;
      while (lines.more(piece)) tracks.moreTitle(piece);
      reportLength(tracks, length, lines.lineNumber());
    } else if (body.starts_with(kNameMark)) {
      // The name stands at the top of the page before any row: it is held.
      const std::string_view name = body.substr(kNameMark.size());
      if (lines.goesOn()) {
        tracks.playlistTitle(wholeLine(lines, name));
      } else {
        tracks.playlistTitle(name);
      }
    } else if (!body.empty() && body.front() != '#') {
      if (described && lines.goesOn()) {
        described = false;
        bool first = true;
        putTrimmedPieces(lines, body, [&](std::string_view piece) {
          first ? tracks.trackLocation(piece) : tracks.moreLocation(piece);
          first = false;
        });
        continue;
      }
      // A media line of its own is held whole: its title is its file name,
      // at its end.
      std::string held;
      if (lines.goesOn()) held = wholeLine(lines, body);
      const std::string_view media = trimTrailingBlanks(held.empty() ? body : held);
      if (described) {
        described = false;
        tracks.trackLocation(media);
        continue;
      }
      // Only a URL's %XX escapes need a decoded copy; a local file name is
      // written as it stands, so a huge line is not copied.
      if (media.find("://") == std::string_view::npos) {
        tracks.beginTrack(mediaFileName(media), lines.lineNumber());
      } else {
        tracks.beginTrack(titleFromMediaLine(media), lines.lineNumber());
      }
      tracks.trackLength(kUnknownLength);
      tracks.trackLocation(media);
    } else if (faults && body.starts_with(kStreamingMark)) {
      tracks.streamingTag(body.substr(0, body.find(':')), lines.lineNumber());
    }
  }
}

}  // namespace quillora
