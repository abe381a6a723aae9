// A tolerant reader of the tags and texts of an ASX playlist. Real ASX files
// are often not well-formed XML (tags in mixed letter case, <Abstract> closed
// by </abstract>, entries left open, stray text), so this scanner checks no
// nesting at all: it hands out start tags, end tags and pieces of text in the
// order they stand, and the reader makes sense of them.
//
// Tag and attribute names come in lower case. Comments, processing
// instructions other than the XML declaration, and <!...> declarations are
// passed over. A "<" that starts no tag is text. In texts and attribute
// values the five XML entities and numeric character references are decoded;
// any other "&" stays as it is. CDATA sections are text, taken as written.
// A tag or processing instruction longer than kMarkupLimit fails with its
// line (nothing else is held whole); one cut off by the end of the file is
// dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/text/SingleByteCharset.h"
#include "platform/Files.h"

namespace quillora {

struct AsxAttribute {
  std::string name;   // lower case
  std::string value;  // decoded, not folded
};

struct AsxToken {
  enum class Kind { StartTag, EndTag, Text, Declaration };
  Kind kind = Kind::Text;
  std::string name;                      // tags: lower case
  std::vector<AsxAttribute> attributes;  // start tags and the XML declaration
  bool selfClosing = false;              // a start tag that ends in "/>"
  std::string text;                      // a piece of text, decoded
  std::uint64_t line = 0;                // where the token starts, counting from 1

  // The value of the attribute `name` (lower case), if the tag has it.
  const std::string* attribute(std::string_view name) const;
};

class AsxScanner {
 public:
  explicit AsxScanner(ByteSource& source, std::size_t blockSize = 64 * 1024);

  // Sets `token` to the next token and returns true, or returns false at the
  // end. Throws PlaylistError for markup past kMarkupLimit, FileError when the
  // source fails.
  bool next(AsxToken& token);

  // From now on, texts and attribute values are read through `table` (a
  // declared encoding of one byte a character) and come out as UTF-8.
  void decodeWith(const CharsetTable& table) { table_ = table; }

 private:
  // Makes at least `count` bytes from pos_ on available if the source has
  // them; false when it has fewer.
  bool have(std::size_t count);
  // Reads one more block; false at the end of the source.
  bool fill();
  // Moves pos_ on by `count` bytes, counting the line ends passed.
  void consume(std::size_t count);
  // Fails when markup that starts at pos_ has grown to `size` bytes unended.
  void checkMarkupSize(std::size_t size) const;

  bool text(AsxToken& token);
  bool cdata(AsxToken& token);
  bool markup(AsxToken& token);
  // Passes over everything up to and with `end`, or to the end of the file.
  void skipPast(std::string_view end);
  // Where `end` stands first after the markup that starts at pos_ (for a
  // tag, `end` is ">" outside quoted values), or nothing when the file ends
  // first.
  std::optional<std::size_t> markupEnd(std::string_view end, bool tag);
  void readAttributes(std::string_view inside, AsxToken& token) const;
  // Appends `raw` decoded: through the declared table, then entities.
  void appendDecoded(std::string& out, std::string_view raw) const;

  ByteSource& source_;
  std::size_t blockSize_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool sourceEnd_ = false;
  std::uint64_t line_ = 1;
  bool afterCr_ = false;  // the last byte passed was a CR: an LF next ends no new line
  bool inCdata_ = false;
  std::optional<CharsetTable> table_;
  mutable std::string scratch_;
};

}  // namespace quillora
