// The narrow interface that each playlist format's reader implements.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "compiler/LineReader.h"
#include "compiler/PageMarkup.h"

namespace quillora {

// A playlist line that cannot be taken apart; the message names the line.
class PlaylistError : public std::runtime_error {
 public:
  PlaylistError(std::uint64_t lineNumber, const std::string& reason)
      : std::runtime_error("playlist line " + std::to_string(lineNumber) + ": " + reason),
        lineNumber_(lineNumber) {}
  std::uint64_t lineNumber() const { return lineNumber_; }

 private:
  std::uint64_t lineNumber_;
};

class PlaylistReader {
 public:
  virtual ~PlaylistReader() = default;
  // Reads every line and writes the track rows. Throws PlaylistError or
  // FileError.
  virtual void read(LineReader& lines, PageWriter& page) = 0;
};

// Helpers shared by the readers.
inline std::string_view skipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return text.substr(i);
}
// A short, printable excerpt of a playlist text for an error message.
std::string excerpt(std::string_view text);
// Writes the length cell for a length text, or throws PlaylistError.
void writeLength(PageWriter& page, std::string_view text, std::uint64_t lineNumber);

}  // namespace quillora
