// Every line of the page: head, track rows and foot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/PageSettings.h"
#include "compiler/readers/TrackSink.h"
#include "compiler/text/HtmlEscape.h"
#include "compiler/text/LineWriter.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

// Address of the product's home page, linked from every page's credit line.
inline constexpr std::string_view creditLink = "https://quillora.app/";

// Style of the credit box, one per program.
inline constexpr std::string_view kQuilloraFooterStyle = "position:static;BOTTOM:5;RIGHT:10";
inline constexpr std::string_view kBriskoFooterStyle = "position:absolute;BOTTOM:10;RIGHT:10";

// Writes the page's lines: the head, a row for each track reported to it,
// the foot. Texts from the settings and the playlist are HTML-escaped on the
// way in, so they can never add markup of their own. A track's row is its
// number cell (counting from 1) and title cell, closed by its length cell,
// which shows lengthText of its seconds: empty for kUnknownLength.
class PageWriter final : public TrackSink {
 public:
  PageWriter(LineWriter& out, const PageSettings& settings);

  void writeHead();
  void writeFoot(std::string_view footerStyle);

  void playlistTitle(std::string_view) override {}
  void beginTrack(std::string_view title, std::uint64_t line) override;
  void trackLength(std::int64_t seconds) override { writeLengthCell(seconds); }
  void trackLocation(std::string_view) override { endTitleCell(); }
  void moreTitle(std::string_view piece) override;
  void moreLocation(std::string_view) override {}

  // Rows begun so far.
  std::uint64_t trackCount() const { return trackCount_; }

 private:
  void writeNumberCell();
  void writeTitleCell(std::string_view title);
  void writeLengthCell(std::int64_t seconds);
  // Ends the title cell, once its last piece is written.
  void endTitleCell();

  LineWriter& out_;
  std::string bgColor_, textColor_, hlColor_, hltextColor_, tableColor_, tableAlign_;
  // Fixed parts of the row lines, built once per page.
  std::string numberCellStart_;
  std::string cellStart_;
  std::uint64_t trackCount_ = 0;
  bool titleOpen_ = false;  // the title cell may get more pieces
};

}  // namespace quillora
