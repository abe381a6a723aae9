/*
 * Reads a PLS playlist line by line: a Title line writes the number and title cells, a Length line
 * writes the length cell, and any other line is passed over.
 */
#include "compiler/PlsReader.h"

namespace quillora {

void PlsReader::read(LineReader& lines, PageWriter& page) {
  std::string_view line;
  while (lines.next(line)) {
    std::string_view body = skipBlanks(line);
    if (body.starts_with("Title")) {
      std::string_view rest = body.substr(5);
      // The index digits lie between the key and '=', so the value is what follows the first '=';
      // e.g. Title12=Song gives Song.
      auto equals = rest.find('=');
      if (equals == std::string_view::npos) {
        throw PlaylistError(lines.lineNumber(), "the Title line has no \"=\": " + excerpt(body));
      }
      page.writeNumberCell();
      page.writeTitleCell(rest.substr(equals + 1));
    } else if (body.starts_with("Lengt")) {
      // Six characters go: the whole word "Length".
      std::string_view rest = body.substr(std::min<std::size_t>(6, body.size()));
      auto equals = rest.find('=');
      if (equals == std::string_view::npos) {
        throw PlaylistError(lines.lineNumber(), "the Length line has no \"=\": " + excerpt(body));
      }
      writeLength(page, rest.substr(equals + 1), lines.lineNumber());
    }
  }
}

}  // namespace quillora
