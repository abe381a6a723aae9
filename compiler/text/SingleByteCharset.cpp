/*
 * Builds a 256-entry code-point table for a named single-byte charset by asking iconv to convert
 * each byte on its own to UTF-32BE. It also decodes bytes through such a table into UTF-8. The
 * converter is held in a unique_ptr with IconvClose, so each return after iconv_open succeeds
 * closes it.
 */
#include "compiler/text/SingleByteCharset.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "compiler/text/PlaylistText.h"

namespace quillora {

namespace {

// Only names made of the characters that charset names use reach iconv.
bool plausibleName(std::string_view name) {
  if (name.empty() || name.size() > 40) return false;
  for (char c : name) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
    if (!allowed) return false;
  }
  return true;
}

struct IconvClose {
  void operator()(iconv_t converter) const { iconv_close(converter); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

}  // namespace

std::optional<CharsetTable> singleByteCharset(std::string_view name) {
  if (!plausibleName(name)) return std::nullopt;
  const std::string from(name);
  const iconv_t opened = iconv_open("UTF-32BE", from.c_str());
  if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  const Converter converter(opened);
  CharsetTable table;
  for (int byte = 0; byte < 256; ++byte) {
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);  // the initial state
    char in = static_cast<char>(byte);
    unsigned char out[8];
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t done = iconv(converter.get(), &inAt, &inLeft, &outAt, &outLeft);
    if (done == static_cast<std::size_t>(-1)) {
      if (errno != EILSEQ) return std::nullopt;  // the start of a longer character
      // EILSEQ marks a byte the set does not define; the byte is recorded as -1 and the scan goes
      // on.
      table[byte] = -1;
      continue;
    }
    // One byte must give exactly one character.
    if (sizeof out - outLeft != 4) return std::nullopt;
    // The four bytes of UTF-32BE, most significant first, give the code point.
    table[byte] = (out[0] << 24) | (out[1] << 16) | (out[2] << 8) | out[3];
  }
  return table;
}

void appendDecoded(std::string& out, std::string_view text, const CharsetTable& table) {
  for (char c : text) {
    const int cp = table[static_cast<unsigned char>(c)];
    // A byte marked -1 becomes U+FFFD. Every other byte gives exactly one code point, so the
    // output has one character per input byte.
    appendUtf8(out, cp < 0 ? 0xFFFD : static_cast<char32_t>(cp));
  }
}

}  // namespace quillora
