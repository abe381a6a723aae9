/*
 * Builds the page object for the style the settings choose. The classic page writes rows through
 * PageWriter while a TrackRowsOf<PlaylistTotals> counts the same reports into totals_, so its
 * totals are complete only once writeFoot has finished those rows. The modern page's writer gets
 * totals counted beforehand, and its rows pass through one TrackRows over that writer. Either page
 * is driven as writeHead, then reports to tracks(), then writeFoot.
 */
#include "compiler/pages/StyledPage.h"

#include <string>

#include "compiler/pages/ModernPageWriter.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/pages/TrackRows.h"

namespace quillora {

namespace {

// The classic page's rows, and its totals counted in the same pass. Both
// are final, so each report costs one virtual call.
class WrittenAndCounted final : public TrackSink {
 public:
  WrittenAndCounted(PageWriter& writer, TrackRowsOf<PlaylistTotals>& counted)
      : writer_(writer), counted_(counted) {}
  void playlistTitle(std::string_view title) override {
    writer_.playlistTitle(title);
    counted_.playlistTitle(title);
  }
  void beginTrack(std::string_view title, std::uint64_t line) override {
    writer_.beginTrack(title, line);
    counted_.beginTrack(title, line);
  }
  void trackLength(std::int64_t seconds) override {
    writer_.trackLength(seconds);
    counted_.trackLength(seconds);
  }
  void trackLocation(std::string_view location) override {
    writer_.trackLocation(location);
    counted_.trackLocation(location);
  }
  // Title continuations reach only the writer, so the counter sees only the first piece of each
  // title; locations continued on further lines reach neither.
  void moreTitle(std::string_view piece) override { writer_.moreTitle(piece); }
  void moreLocation(std::string_view) override {}

 private:
  PageWriter& writer_;
  TrackRowsOf<PlaylistTotals>& counted_;
};

class ClassicPage : public StyledPage {
 public:
  ClassicPage(LineWriter& out, const PageSettings& settings, std::string_view footerStyle)
      : writer_(out, settings), footerStyle_(footerStyle) {}
  void writeHead() override { writer_.writeHead(); }
  TrackSink& tracks() override { return tracks_; }
  void writeFoot() override {
    // Closing the last open row first lets that row be written and counted before the footer that
    // follows it.
    rows_.finish();
    writer_.writeFoot(footerStyle_);
  }
  const PlaylistTotals& totals() const override { return totals_; }

 private:
  PageWriter writer_;
  std::string footerStyle_;
  PlaylistTotals totals_;
  // Members are built in declaration order, so totals_ and writer_ exist before rows_ and tracks_
  // take references to them; moving these lines above them would bind references to objects not
  // yet built.
  TrackRowsOf<PlaylistTotals> rows_{totals_};
  WrittenAndCounted tracks_{writer_, rows_};
};

class ModernPage : public StyledPage {
 public:
  ModernPage(LineWriter& out, const PageSettings& settings, const PlaylistTotals& totals)
      : totals_(totals), writer_(out, settings, totals), rows_(writer_) {}
  void writeHead() override { writer_.writeHead(); }
  TrackSink& tracks() override { return rows_; }
  void writeFoot() override {
    rows_.finish();
    writer_.writeFoot();
  }
  // The rows written added up to them, or writeFoot threw.
  const PlaylistTotals& totals() const override { return totals_; }

 private:
  const PlaylistTotals& totals_;
  ModernPageWriter writer_;
  TrackRows rows_;
};

}  // namespace

bool needsTotals(PageStyle style) { return style == PageStyle::Modern; }

std::unique_ptr<StyledPage> makeStyledPage(LineWriter& out, const PageSettings& settings,
                                           std::string_view footerStyle,
                                           const PlaylistTotals& totals) {
  // Any style other than Modern gets the classic page, and its totals argument is then not used.
  if (settings.style == PageStyle::Modern) {
    return std::make_unique<ModernPage>(out, settings, totals);
  }
  return std::make_unique<ClassicPage>(out, settings, footerStyle);
}

}  // namespace quillora
