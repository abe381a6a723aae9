// HTML escaping of the texts that go into a page, in one rule for every page
// style: & < > " become their entities; every other byte stays.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "compiler/text/LineWriter.h"

namespace quillora {

// Replaces & < > " with their HTML entities; every other byte stays.
std::string htmlEscape(std::string_view text);

// Most bytes that escaping `size` bytes can write: each may become "&quot;",
// and the copy stores whole words of eight bytes past what counts.
constexpr std::size_t escapedRoom(std::size_t size) { return 6 * size + 8; }

// Writes `text` HTML-escaped at `out`, which has escapedRoom(text.size())
// bytes of room, and returns the end of the escaped text.
char* escapeInto(char* out, std::string_view text);

// The entity of a special byte ('&', '<', '>' or '"') at `out`, which has
// eight bytes of room; returns its end.
char* putEntity(char* out, char c);

// Writes `text` HTML-escaped into the writer's buffer, in pieces that fit it
// even at worst, so a huge text is never copied whole.
void writeEscaped(LineWriter& out, std::string_view text);

}  // namespace quillora
