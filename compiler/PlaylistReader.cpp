/*
 * Two helpers the format readers share: a bounded, printable quote of playlist text for error
 * messages, and the step that turns a length text into a length cell or a PlaylistError.
 */
#include "compiler/PlaylistReader.h"

#include "compiler/TrackLength.h"

namespace quillora {

std::string excerpt(std::string_view text) {
  constexpr std::size_t kLimit = 60;
  std::string out = "\"";
  for (char c : text.substr(0, kLimit)) {
    // Bytes below 0x20 print as '?', so a tab or line break cannot split the message.
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  }
  if (text.size() > kLimit) out += "...";
  return out + "\"";
}

void writeLength(PageWriter& page, std::string_view text, std::uint64_t lineNumber) {
  ParsedLength length = parseLength(text);
  switch (length.kind) {
    case ParsedLength::Kind::Invalid:
      throw PlaylistError(lineNumber, "the length " + excerpt(text) + " is not a number");
    case ParsedLength::Kind::Unknown:
      page.writeLengthCell(kUnknownLength);
      return;
    case ParsedLength::Kind::Seconds:
      page.writeLengthCell(length.seconds);
      return;
  }
}

}  // namespace quillora
