#include "compiler/pages/StyledPage.h"

#include <string>

#include "compiler/pages/ModernPageWriter.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/pages/TrackRows.h"

namespace quillora {

namespace {

class ClassicPage : public StyledPage {
 public:
  ClassicPage(LineWriter& out, const PageSettings& settings, std::string_view footerStyle)
      : writer_(out, settings), footerStyle_(footerStyle) {}
  void writeHead() override { writer_.writeHead(); }
  TrackSink& tracks() override { return writer_; }
  void writeFoot() override { writer_.writeFoot(footerStyle_); }

 private:
  PageWriter writer_;
  std::string footerStyle_;
};

class ModernPage : public StyledPage {
 public:
  ModernPage(LineWriter& out, const PageSettings& settings, const PlaylistTotals& totals)
      : writer_(out, settings, totals), rows_(writer_) {}
  void writeHead() override { writer_.writeHead(); }
  TrackSink& tracks() override { return rows_; }
  void writeFoot() override {
    rows_.finish();
    writer_.writeFoot();
  }

 private:
  ModernPageWriter writer_;
  TrackRows rows_;
};

}  // namespace

bool needsTotals(PageStyle style) { return style == PageStyle::Modern; }

std::unique_ptr<StyledPage> makeStyledPage(LineWriter& out, const PageSettings& settings,
                                           std::string_view footerStyle,
                                           const PlaylistTotals& totals) {
  if (settings.style == PageStyle::Modern) {
    return std::make_unique<ModernPage>(out, settings, totals);
  }
  return std::make_unique<ClassicPage>(out, settings, footerStyle);
}

}  // namespace quillora
