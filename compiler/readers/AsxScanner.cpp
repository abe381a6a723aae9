/*
 * Splits a byte stream into ASX tokens without holding the file whole. buffer_ is filled block by
 * block, pos_ marks the first unread byte, and fill drops the bytes before pos_, so offsets into
 * buffer_ shift after any fill. next dispatches on the CDATA state and the byte at pos_ to text,
 * cdata or markup; each returns false when it passed something over or needs more bytes, and next
 * loops. Every advance goes through consume, which counts lines over CR, LF and CRLF, even a CRLF
 * split between two calls. Texts and attribute values are decoded through the optional charset
 * table first, then entity references.
 */
#include "compiler/readers/AsxScanner.h"

#include <algorithm>
#include <cstring>

#include "compiler/readers/PlaylistReader.h"
#include "compiler/text/PlaylistText.h"

namespace quillora {

namespace {

// The longest entity reference looked for ("&#x10FFFF;" and the like).
constexpr std::size_t kEntityMax = 32;

// ASCII letters only; bytes above 127 pass unchanged, so UTF-8 sequences are never altered.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A '<' followed by anything other than these (or '/') is treated as text by markup.
bool isNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

// '=' and '/' end a name too, so "href=x" yields the name "href" and "entry/" the name "entry".
bool endsName(char c) { return isSpace(c) || c == '>' || c == '/' || c == '='; }

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

// Whether `text` is `name` (lower case) in any letter case.
bool sameLetters(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != name[i]) return false;
  }
  return true;
}

// The character that a reference between "&" and ";" stands for, appended to
// `out`; false when it is none that is known.
bool appendReference(std::string& out, std::string_view reference) {
  // Named references match in any letter case, so "&AMP;" decodes to '&' as well.
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [name, c] : kNamed) {
    if (sameLetters(reference, name)) {
      out.push_back(c);
      return true;
    }
  }
  if (reference.size() < 2 || reference[0] != '#') return false;
  const bool hex = reference[1] == 'x' || reference[1] == 'X';
  const std::string_view digits = reference.substr(hex ? 2 : 1);
  // At most 8 digits keeps the value inside char32_t: 99999999 decimal or 0xFFFFFFFF hex. Example:
  // "#x41" is hex with digits "41", giving 65, appended as "A".
  if (digits.empty() || digits.size() > 8) return false;
  char32_t value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
  }
  // Zero, values past Unicode and surrogate halves are refused, so the reference stays in the text
  // as written.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  appendUtf8(out, value);
  return true;
}

void appendEntities(std::string& out, std::string_view raw) {
  // The text between references goes over in one piece.
  for (std::size_t i = 0; i < raw.size();) {
    // find gives npos when no '&' remains; min turns it into the end of raw.
    const std::size_t amp = std::min(raw.find('&', i), raw.size());
    out.append(raw, i, amp - i);
    if (amp == raw.size()) return;
    const std::size_t semicolon = raw.find(';', amp + 1);
    // A reference needs its ';' within kEntityMax bytes and a known meaning; otherwise only the
    // '&' is kept and the scan resumes after it. Example: "a &amp b" has no ';', so it comes out
    // unchanged.
    if (semicolon != std::string_view::npos && semicolon - amp <= kEntityMax &&
        appendReference(out, raw.substr(amp + 1, semicolon - amp - 1))) {
      i = semicolon + 1;
    } else {
      out.push_back('&');
      i = amp + 1;
    }
  }
}

// The name ends at the first space, '>', '/' or '='; an empty result means no name follows.
std::string_view tagName(std::string_view inside) {
  std::size_t end = 0;
  while (end < inside.size() && !endsName(inside[end])) ++end;
  return inside.substr(0, end);
}

}  // namespace

const std::string* AsxToken::attribute(std::string_view wanted) const {
  for (const AsxAttribute& found : attributes) {
    if (found.name == wanted) return &found.value;
  }
  return nullptr;
}

AsxScanner::AsxScanner(ByteSource& source, std::size_t blockSize)
    : source_(source), blockSize_(std::max<std::size_t>(blockSize, 1)) {}

bool AsxScanner::next(AsxToken& token) {
  for (;;) {
    if (!have(1)) return false;
    token.line = line_;
    // Inside CDATA a '<' is ordinary text up to "]]>".
    const bool found = inCdata_ ? cdata(token) : buffer_[pos_] == '<' ? markup(token) : text(token);
    if (found) return true;
  }
}

bool AsxScanner::have(std::size_t count) {
  // A fill may add fewer bytes than still missing, so it repeats until enough or the end.
  while (buffer_.size() - pos_ < count) {
    if (!fill()) return false;
  }
  return true;
}

bool AsxScanner::fill() {
  if (sourceEnd_) return false;
  buffer_.erase(0, pos_);
  pos_ = 0;
  const std::size_t old = buffer_.size();
  buffer_.resize(old + blockSize_);
  const std::size_t count = source_.read(buffer_.data() + old, blockSize_);
  buffer_.resize(old + count);
  // A read of zero bytes is taken as the end of the source; later fills return false at once.
  sourceEnd_ = count == 0;
  return count != 0;
}

void AsxScanner::consume(std::size_t count) {
  if (count == 0) return;
  const char* const from = buffer_.data() + pos_;
  // Without any CR, counting LFs alone gives the number of lines passed.
  if (std::memchr(from, '\r', count) == nullptr) {
    // LF line ends only (the common case): counted in one pass; an LF right
    // after a CR passed before belongs to that CR.
    const char* const end = from + count;
    std::uint64_t lineFeeds = 0;
    const char* at = from;
    while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
      ++lineFeeds;
      at = static_cast<const char*>(found) + 1;
    }
    // Example: the last call ended on a CR, already counted, and this one starts with an LF;
    // lineFeeds is 1, minus 1 gives no new line.
    line_ += lineFeeds - (afterCr_ && from[0] == '\n' ? 1 : 0);
    afterCr_ = false;
    pos_ += count;
    return;
  }
  // A CR starts a line and an LF does too unless it follows a CR, so "\r\n\n" counts two lines.
  for (std::size_t i = pos_; i < pos_ + count; ++i) {
    const char c = buffer_[i];
    if (c == '\n') {
      if (!afterCr_) ++line_;
      afterCr_ = false;
    } else {
      afterCr_ = c == '\r';
      if (afterCr_) ++line_;
    }
  }
  pos_ += count;
}

void AsxScanner::checkMarkupSize(std::size_t size) const {
  if (size > kMarkupLimit) {
    throw PlaylistError(line_, "a tag " + longerThan(kMarkupLimit));
  }
}

void AsxScanner::appendDecoded(std::string& out, std::string_view raw) const {
  if (!table_) {
    appendEntities(out, raw);
    return;
  }
  scratch_.clear();
  // The table's bytes become UTF-8 in scratch_, a buffer reused across calls, and only then are
  // references expanded.
  quillora::appendDecoded(scratch_, raw, *table_);
  appendEntities(out, scratch_);
}

bool AsxScanner::text(AsxToken& token) {
  const std::size_t lessThan = buffer_.find('<', pos_);
  std::size_t end = lessThan == std::string::npos ? buffer_.size() : lessThan;
  if (lessThan == std::string::npos && !sourceEnd_) {
    // An entity reference that the next block may finish waits for it.
    const std::size_t amp = buffer_.rfind('&');
    // With no '<' left in the buffer, a trailing '&' that has no ';' after it and lies within
    // kEntityMax bytes of the end is held back. Example: a block ending "Rock &am" yields "Rock "
    // now and "&amp;" whole after the next fill.
    if (amp != std::string::npos && amp >= pos_ && buffer_.find(';', amp) == std::string::npos &&
        buffer_.size() - amp < kEntityMax) {
      end = amp;
    }
    // Everything left is such a pending reference: read more and let next try again; once the
    // source has ended, sourceEnd_ makes the next call take it as plain text.
    if (end == pos_) {
      fill();
      return false;
    }
  }
  token.kind = AsxToken::Kind::Text;
  token.text.clear();
  appendDecoded(token.text, std::string_view(buffer_).substr(pos_, end - pos_));
  consume(end - pos_);
  return true;
}

bool AsxScanner::cdata(AsxToken& token) {
  const std::size_t close = buffer_.find("]]>", pos_);
  std::size_t end = close == std::string::npos ? buffer_.size() : close;
  if (close == std::string::npos && !sourceEnd_) {
    // The last two bytes may begin "]]>".
    if (buffer_.size() - pos_ <= 2) {
      fill();
      return false;
    }
    end -= 2;
  }
  token.kind = AsxToken::Kind::Text;
  token.text.clear();
  if (table_) {
    quillora::appendDecoded(token.text, std::string_view(buffer_).substr(pos_, end - pos_),
                            *table_);
  } else {
    token.text.assign(buffer_, pos_, end - pos_);
  }
  consume(end - pos_);
  // At the close, or at the end of the file, "]]>" (or whatever part of it is there) is passed
  // over and the section ends.
  if (close != std::string::npos || sourceEnd_) {
    consume(std::min<std::size_t>(3, buffer_.size() - pos_));
    inCdata_ = false;
  }
  // An empty piece (for example "<![CDATA[]]>") is no token; next goes on to the following one.
  return !token.text.empty();
}

void AsxScanner::skipPast(std::string_view end) {
  for (;;) {
    const std::size_t found = buffer_.find(end, pos_);
    if (found != std::string::npos) {
      consume(found + end.size() - pos_);
      return;
    }
    // Kept: what may be the start of `end`.
    const std::size_t keep = std::min(end.size() - 1, buffer_.size() - pos_);
    consume(buffer_.size() - pos_ - keep);
    if (!fill()) {
      // An unended comment or declaration runs to the end of the file and is dropped.
      consume(buffer_.size() - pos_);
      return;
    }
  }
}

std::optional<std::size_t> AsxScanner::markupEnd(std::string_view end, bool tag) {
  std::size_t at = tag ? 1 : 2;  // after "<" or "<?"
  char quote = 0;
  bool afterEquals = false;
  for (;;) {
    std::size_t found = std::string::npos;
    if (!tag) {
      found = buffer_.find(end, pos_ + at);
      // After a failed search, the next search after a fill starts so that only the last
      // end.size() - 1 bytes already seen are searched again.
      at = std::max(at, buffer_.size() - pos_ - std::min(buffer_.size() - pos_, end.size() - 1));
    } else {
      // A '>' ends the tag only outside a quoted value, and a quote opens a value only right after
      // '=' and any blanks. Example: in <ref href="a>b"> the first '>' is inside quotes, so the
      // tag ends at the last one.
      for (; found == std::string::npos && pos_ + at < buffer_.size(); ++at) {
        const char c = buffer_[pos_ + at];
        if (quote != 0) {
          // A quoted value is passed over up to its closing quote at once.
          const std::size_t close = buffer_.find(quote, pos_ + at);
          if (close == std::string::npos) {
            // An unended quote moves `at` to the last byte, so the loop stops; after the next fill
            // the scan resumes there with quote still set.
            at = buffer_.size() - pos_ - 1;
          } else {
            at = close - pos_;
            quote = 0;
          }
        } else if (!afterEquals && c != '>' && c != '=') {
          // Nothing changes the state before the next '>' or '='.
          const char* const bytes = buffer_.data() + pos_;
          const std::size_t size = buffer_.size() - pos_;
          while (at + 1 < size && bytes[at + 1] != '>' && bytes[at + 1] != '=') ++at;
        } else if (c == '>') {
          found = pos_ + at;
        } else if (afterEquals && (c == '"' || c == '\'')) {
          quote = c;
          afterEquals = false;
        } else if (c == '=') {
          afterEquals = true;
        } else if (!isSpace(c)) {
          afterEquals = false;
        }
      }
    }
    if (found != std::string::npos) {
      checkMarkupSize(found + end.size() - pos_);
      return found;
    }
    // Unended markup is checked against kMarkupLimit before each fill, so the buffer cannot grow
    // without bound for one tag.
    checkMarkupSize(buffer_.size() - pos_);
    if (!fill()) return std::nullopt;
  }
}

bool AsxScanner::markup(AsxToken& token) {
  // Near the end of the file fewer than 9 bytes may exist; ahead is then shorter and the
  // starts_with checks simply fail.
  have(9);  // as much as "<![CDATA[" needs, where the file has it
  const std::string_view ahead = std::string_view(buffer_).substr(pos_);
  if (ahead.starts_with("<!--")) {
    consume(4);
    skipPast("-->");
    return false;
  }
  if (ahead.starts_with("<![CDATA[")) {
    consume(9);
    inCdata_ = true;
    return false;
  }
  if (ahead.starts_with("<!")) {
    skipPast(">");
    return false;
  }
  if (ahead.starts_with("<?")) {
    const std::optional<std::size_t> close = markupEnd("?>", false);
    if (!close) {
      // A processing instruction that the end of the file cuts off is dropped.
      consume(buffer_.size() - pos_);
      return false;
    }
    const std::string_view inside = std::string_view(buffer_).substr(pos_ + 2, *close - pos_ - 2);
    // "<?xml" in any letter case is the declaration; "<?xml-stylesheet" has the name
    // "xml-stylesheet" and is passed over.
    const bool declaration = lowered(tagName(inside)) == "xml";
    if (declaration) {
      token.kind = AsxToken::Kind::Declaration;
      token.name = "xml";
      token.selfClosing = false;
      // Skips the three letters of "xml" so that only the attributes remain.
      readAttributes(inside.substr(3), token);
    }
    consume(*close + 2 - pos_);
    return declaration;
  }
  const bool endTag = ahead.size() >= 2 && ahead[1] == '/';
  // Example: in "a < b" the '<' is followed by a space, so it becomes a text token of its own; a
  // '<' as the last byte of the file does too.
  if (ahead.size() < 2 || (!endTag && !isNameStart(ahead[1]))) {
    // A "<" that starts no tag is text of its own.
    token.kind = AsxToken::Kind::Text;
    token.text.assign("<");
    consume(1);
    return true;
  }
  const std::optional<std::size_t> close = markupEnd(">", true);
  if (!close) {
    consume(buffer_.size() - pos_);
    return false;
  }
  const std::size_t nameAt = endTag ? 2 : 1;
  const std::string_view inside =
      std::string_view(buffer_).substr(pos_ + nameAt, *close - pos_ - nameAt);
  const std::string_view name = tagName(inside);
  token.kind = endTag ? AsxToken::Kind::EndTag : AsxToken::Kind::StartTag;
  token.name.assign(name);
  for (char& c : token.name) c = lower(c);
  token.attributes.clear();
  token.selfClosing = false;
  if (!endTag) {
    readAttributes(inside.substr(name.size()), token);
    std::size_t last = inside.size();
    while (last > 0 && isSpace(inside[last - 1])) --last;
    // Example: "<entry />" gives selfClosing after the trailing blank is skipped; readAttributes
    // passes over the '/' as it ends no name.
    token.selfClosing = last > 0 && inside[last - 1] == '/';
  }
  // Passes the closing '>' too.
  consume(*close + 1 - pos_);
  return true;
}

void AsxScanner::readAttributes(std::string_view inside, AsxToken& token) const {
  // The declaration comes here directly from markup, so the attributes of an earlier token are
  // cleared here as well.
  token.attributes.clear();
  std::size_t i = 0;
  while (i < inside.size()) {
    // Blanks, a '/' before the end, a stray '=' or a '>' inside a
    // processing instruction: no name starts there.
    if (endsName(inside[i])) {
      ++i;
      continue;
    }
    const std::size_t nameStart = i;
    while (i < inside.size() && !endsName(inside[i])) ++i;
    AsxAttribute attribute;
    attribute.name = lowered(inside.substr(nameStart, i - nameStart));
    while (i < inside.size() && isSpace(inside[i])) ++i;
    // An attribute without '=' is kept with an empty value.
    if (i < inside.size() && inside[i] == '=') {
      ++i;
      while (i < inside.size() && isSpace(inside[i])) ++i;
      std::string_view raw;
      if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
        const std::size_t close = inside.find(inside[i], i + 1);
        // An unended quote takes the rest of the tag as the value; i then lies past the end and
        // the loop stops.
        const std::size_t end = close == std::string_view::npos ? inside.size() : close;
        raw = inside.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        const std::size_t start = i;
        while (i < inside.size() && !isSpace(inside[i])) ++i;
        raw = inside.substr(start, i - start);
      }
      appendDecoded(attribute.value, raw);
    }
    token.attributes.push_back(std::move(attribute));
  }
}

}  // namespace quillora
