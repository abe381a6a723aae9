#include "compiler/readers/PlsReader.h"

namespace quillora {

void PlsReader::readLines(LineReader& lines, TrackSink& tracks) {
  std::string_view line;
  while (lines.next(line)) {
    std::string_view body = skipBlanks(line);
    if (body.starts_with("Title")) {
      std::string_view rest = body.substr(5);
      auto equals = rest.find('=');
      if (equals == std::string_view::npos) {
        throw PlaylistError(lines.lineNumber(), "the Title line has no \"=\": " + excerpt(body));
      }
      tracks.beginTrack(rest.substr(equals + 1), lines.lineNumber());
    } else if (body.starts_with("Lengt")) {
      // Six characters go: the whole word "Length".
      std::string_view rest = body.substr(std::min<std::size_t>(6, body.size()));
      auto equals = rest.find('=');
      if (equals == std::string_view::npos) {
        throw PlaylistError(lines.lineNumber(), "the Length line has no \"=\": " + excerpt(body));
      }
      reportLength(tracks, rest.substr(equals + 1), lines.lineNumber());
    }
  }
}

}  // namespace quillora
