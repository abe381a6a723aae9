// Character sets of one byte a character (windows-1252, ISO-8859-15,
// KOI8-R, ...) by the name a playlist declares, as the system's iconv knows
// them: the XML readers' parser handles UTF-8, UTF-16, ISO-8859-1 and
// US-ASCII itself and is given these as tables.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

// The code point of each byte; -1 for a byte that the set leaves undefined.
using CharsetTable = std::array<int, 256>;

// The table of the set named `name`; nothing when iconv does not know the
// name or when the set has characters of more than one byte (UTF-8,
// Shift_JIS, GBK, ...).
std::optional<CharsetTable> singleByteCharset(std::string_view name);

// Appends `text`, read through `table`, as UTF-8; an undefined byte becomes
// U+FFFD.
void appendDecoded(std::string& out, std::string_view text, const CharsetTable& table);

}  // namespace quillora
