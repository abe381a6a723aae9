// Playlist and settings texts as the modern page holds them: valid UTF-8 with
// nothing an HTML parser rejects, and HTML-escaped. Old M3U files are often
// in Windows-1252, so a byte that does not begin a valid UTF-8 sequence is
// read as a Windows-1252 character and converted. Control characters (other
// than tab), the five bytes Windows-1252 leaves undefined and Unicode
// noncharacters become U+FFFD, the replacement character.
#pragma once

#include <string>
#include <string_view>

#include "compiler/text/LineWriter.h"

namespace quillora {

std::string pageText(std::string_view bytes);

// The same text as valid UTF-8, not escaped: for anything that is not markup
// (brisko's JSON).
std::string validText(std::string_view bytes);

// Whether `bytes` is valid UTF-8 throughout: no byte of it is read as
// Windows-1252.
bool isValidUtf8(std::string_view bytes);

// The number of bytes at the end of `bytes` (at most three) that begin a
// UTF-8 character and fewer than it announces: where a text cut there would
// split a character, these bytes belong with what follows.
std::size_t cutCharacterAtEnd(std::string_view bytes);

// Writes pageText(bytes) into the writer's buffer in pieces, so a huge text
// is never copied whole.
void writePageText(LineWriter& out, std::string_view bytes);

}  // namespace quillora
