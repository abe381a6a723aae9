#include "compiler/PageMarkup.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "Version.h"

namespace quillora {

namespace {

bool isSpecial(char c) {
  switch (c) {
    case '&':
    case '<':
    case '>':
    case '"':
      return true;
    default:
      return false;
  }
}

// The entity of a special byte, padded so that it can be copied as one word.
struct Entity {
  char text[8];
  std::size_t size;
};

// Writes the entity of `c` at `out` (eight bytes of room) and returns its end.
char* putEntity(char* out, char c) {
  static constexpr Entity kAmp{"&amp;", 5}, kLt{"&lt;", 4}, kGt{"&gt;", 4}, kQuot{"&quot;", 6};
  const Entity& entity = c == '&' ? kAmp : c == '<' ? kLt : c == '>' ? kGt : kQuot;
  std::memcpy(out, entity.text, sizeof entity.text);
  return out + entity.size;
}

// A high bit in each byte of `word` that is '"', '&', '<' or '>'; exact up
// to the first such byte, which is all the caller looks at. '"' and '&' (0x22,
// 0x26) differ only in bit 2, '<' and '>' (0x3C, 0x3E) only in bit 1, so two
// byte comparisons cover all four.
std::uint64_t specialBytes(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  auto zeroBytes = [](std::uint64_t v) { return (v - kOnes) & ~v & (kOnes * 0x80); };
  return zeroBytes((word | kOnes * 0x04) ^ (kOnes * 0x26)) |
         zeroBytes((word | kOnes * 0x02) ^ (kOnes * 0x3E));
}

// Most bytes that escaping `size` bytes can write: each may become "&quot;",
// and the copy stores whole words of eight bytes past what counts.
constexpr std::size_t escapedRoom(std::size_t size) { return 6 * size + 8; }

// Writes `text` HTML-escaped at `out`, which has escapedRoom(text.size())
// bytes of room, and returns the end of the escaped text. Eight bytes at a
// time are copied and searched together.
char* escapeInto(char* out, std::string_view text) {
  const char* in = text.data();
  const char* const end = in + text.size();
  if (std::endian::native == std::endian::little && text.size() >= 8) {
    while (in != end) {
      std::uint64_t word;
      std::size_t count = 8;
      if (end - in >= 8) {
        std::memcpy(&word, in, 8);
      } else {
        // The last eight bytes, those already done shifted out; the zero
        // bytes shifted in are not special.
        count = static_cast<std::size_t>(end - in);
        std::memcpy(&word, end - 8, 8);
        word >>= 8 * (8 - count);
      }
      std::memcpy(out, &word, 8);
      const std::uint64_t special = specialBytes(word);
      if (special == 0) {
        in += count;
        out += count;
      } else {
        const std::size_t plain = static_cast<std::size_t>(std::countr_zero(special)) / 8;
        out = putEntity(out + plain, in[plain]);
        in += plain + 1;
      }
    }
    return out;
  }
  for (; in != end; ++in) {
    if (isSpecial(*in)) {
      out = putEntity(out, *in);
    } else {
      *out++ = *in;
    }
  }
  return out;
}

}  // namespace

std::string htmlEscape(std::string_view text) {
  std::string out(escapedRoom(text.size()), '\0');
  out.resize(static_cast<std::size_t>(escapeInto(out.data(), text) - out.data()));
  return out;
}

PageWriter::PageWriter(LineWriter& out, const PageSettings& settings)
    : out_(out),
      bgColor_(htmlEscape(settings.bgColor)),
      textColor_(htmlEscape(settings.textColor)),
      hlColor_(htmlEscape(settings.hlColor)),
      hltextColor_(htmlEscape(settings.hltextColor)),
      tableColor_(htmlEscape(settings.tableColor)),
      tableAlign_(htmlEscape(settings.tableAlign)) {
  numberCellStart_ =
      "<tr><td bgcolor=\"" + hlColor_ + "\"><b><font color=\"" + hltextColor_ + "\">";
  cellStart_ = "<td bgcolor=\"" + tableColor_ + "\">";
}

void PageWriter::writeHead() {
  out_ << "<html><body bgcolor=\"" << bgColor_ << "\" text=\"" << textColor_ << "\" link=\""
       << textColor_ << "\">";
  out_.endLine();
  out_ << "<center><table align=\"" << tableAlign_ << "\" border=\"0\" cellspacing=\"4\">";
  out_.endLine();
  const std::string_view words[] = {"Track", "Title", "Length"};
  for (int i = 0; i < 3; ++i) {
    out_ << (i == 0 ? "<tr><td bgcolor=\"" : "<td bgcolor=\"") << hlColor_
         << "\"><b><center><font color=\"" << hltextColor_ << "\">" << words[i]
         << (i == 2 ? "</font></center></b></td></tr>" : "</font></center></b></td>");
    out_.endLine();
  }
}

void PageWriter::beginTrack(std::string_view title, std::uint64_t) {
  writeNumberCell();
  writeTitleCell(title);
}

void PageWriter::writeNumberCell() {
  out_ << numberCellStart_ << ++trackCount_ << "</font></b></td>";
  out_.endLine();
}

void PageWriter::writeTitleCell(std::string_view title) {
  out_ << cellStart_;
  // Escaped straight into the writer's buffer, in pieces that fit it even at
  // worst.
  constexpr std::size_t kPiece = 4096;
  for (std::size_t at = 0; at < title.size(); at += kPiece) {
    const std::string_view piece = title.substr(at, kPiece);
    char* const start = out_.room(escapedRoom(piece.size()));
    out_.added(static_cast<std::size_t>(escapeInto(start, piece) - start));
  }
  out_ << "</td>";
  out_.endLine();
}

void PageWriter::writeLengthCell(std::int64_t seconds) {
  out_ << cellStart_;
  char* const start = out_.room(kLengthTextMax);
  out_.added(static_cast<std::size_t>(putLengthText(start, seconds) - start));
  out_ << "</td></tr>";
  out_.endLine();
}

void PageWriter::writeFoot(std::string_view footerStyle) {
  out_ << "</table></center>";
  out_.endLine();
  out_ << "<div align=\"right\" style=\"" << footerStyle << "\">";
  out_.endLine();
  out_ << "<table border=\"0\"><tr><td bgcolor=\"" << hlColor_ << "\"><font color=\""
       << hltextColor_ << "\">";
  out_.endLine();
  out_ << "This page was made with <a href=\"" << creditLink << "\">Quillora " << kVersion
       << "</a></font></td></tr></table></div>";
  out_.endLine();
  out_ << "</body></html>";
  out_.endLine();
}

}  // namespace quillora
