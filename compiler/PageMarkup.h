// Every line of the page: head, track rows and foot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/LineWriter.h"
#include "compiler/PageSettings.h"
#include "compiler/TrackLength.h"

namespace quillora {

// Address of the product's home page, linked from every page's credit line.
inline constexpr std::string_view creditLink = "https://quillora.app/";

// Style of the credit box, one per program.
inline constexpr std::string_view kQuilloraFooterStyle = "position:static;BOTTOM:5;RIGHT:10";
inline constexpr std::string_view kBriskoFooterStyle = "position:absolute;BOTTOM:10;RIGHT:10";

// Replaces & < > " with their HTML entities; every other byte stays.
std::string htmlEscape(std::string_view text);

// Writes the page's lines. Texts from the settings and the playlist are
// HTML-escaped on the way in, so they can never add markup of their own.
// A length cell shows lengthText of its seconds: empty for kUnknownLength.
// Rows are numbered from 1 in the order they are begun.
class PageWriter {
 public:
  PageWriter(LineWriter& out, const PageSettings& settings);

  void writeHead();
  // Begins the next row with its number cell.
  void writeNumberCell();
  void writeTitleCell(std::string_view title);
  void writeLengthCell(std::int64_t seconds);
  void writeFoot(std::string_view footerStyle);

  // Rows begun so far.
  std::uint64_t trackCount() const { return trackCount_; }

 private:
  LineWriter& out_;
  std::string bgColor_, textColor_, hlColor_, hltextColor_, tableColor_, tableAlign_;
  // Fixed parts of the row lines, built once per page.
  std::string numberCellStart_;
  std::string cellStart_;
  std::uint64_t trackCount_ = 0;
};

}  // namespace quillora
