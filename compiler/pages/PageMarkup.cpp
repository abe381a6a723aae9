/*
 * Writes the classic page in old HTML attributes: a centred table with a number, title and length
 * cell for each track, then a credit box. The constructor escapes the colours and alignment once
 * and prebuilds the fixed starts of the cells. Calls go writeHead, then for each track beginTrack,
 * any moreTitle and its length or location, then writeFoot. titleOpen_ keeps the title cell open
 * for more pieces until a length, a location, the next track or the foot closes it.
 */
#include "compiler/pages/PageMarkup.h"

#include "Version.h"

namespace quillora {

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

// A previous title that never got a length is closed first. The line number is not used.
void PageWriter::beginTrack(std::string_view title, std::uint64_t) {
  endTitleCell();
  writeNumberCell();
  writeTitleCell(title);
}

void PageWriter::writeNumberCell() {
  // The count is incremented before it is written, so the first row is 1.
  out_ << numberCellStart_ << ++trackCount_ << "</font></b></td>";
  out_.endLine();
}

void PageWriter::writeTitleCell(std::string_view title) {
  out_ << cellStart_;
  writeEscaped(out_, title);
  titleOpen_ = true;
}

void PageWriter::moreTitle(std::string_view piece) { writeEscaped(out_, piece); }

// Because of the flag, the cell closes only once, for example when both a location and a length
// follow a title.
void PageWriter::endTitleCell() {
  if (!titleOpen_) return;
  titleOpen_ = false;
  out_ << "</td>";
  out_.endLine();
}

void PageWriter::writeLengthCell(std::int64_t seconds) {
  endTitleCell();
  out_ << cellStart_;
  char* const start = out_.room(kLengthTextMax);
  out_.added(static_cast<std::size_t>(putLengthText(start, seconds) - start));
  out_ << "</td></tr>";
  out_.endLine();
}

// This closes the last title cell when its track had no length.
void PageWriter::writeFoot(std::string_view footerStyle) {
  endTitleCell();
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
