#include "compiler/PageMarkup.h"

namespace quillora {

namespace {

// Position of the first byte that needs an entity, or text.size().
std::size_t findSpecial(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    switch (text[i]) {
      case '&':
      case '<':
      case '>':
      case '"':
        return i;
      default:
        break;
    }
  }
  return text.size();
}

std::string_view entityFor(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return "&quot;";
  }
}

// Calls `emit` with the escaped text piece by piece, without building a copy.
template <typename Emit>
void forEachEscapedPiece(std::string_view text, Emit&& emit) {
  std::size_t start = 0;
  for (;;) {
    std::size_t special = findSpecial(text, start);
    if (special > start) emit(text.substr(start, special - start));
    if (special == text.size()) return;
    emit(entityFor(text[special]));
    start = special + 1;
  }
}

}  // namespace

void appendHtmlEscaped(std::string& out, std::string_view text) {
  forEachEscapedPiece(text, [&out](std::string_view piece) { out.append(piece); });
}

std::string htmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendHtmlEscaped(out, text);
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

void PageWriter::writeEscaped(std::string_view text) {
  forEachEscapedPiece(text, [this](std::string_view piece) { out_ << piece; });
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

void PageWriter::writeNumberCell(std::uint64_t trackNumber) {
  out_ << numberCellStart_ << trackNumber << "</font></b></td>";
  out_.endLine();
}

void PageWriter::writeTitleCell(std::string_view title) {
  out_ << cellStart_;
  writeEscaped(title);
  out_ << "</td>";
  out_.endLine();
}

void PageWriter::writeLengthCell(std::string_view lengthText) {
  out_ << cellStart_;
  writeEscaped(lengthText);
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
