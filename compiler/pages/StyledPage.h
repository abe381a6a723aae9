// The page in the style the settings choose: the classic page (PageWriter)
// or the modern one (ModernPageWriter), behind one interface for the run.
#pragma once

#include <memory>
#include <string_view>

#include "compiler/PageSettings.h"
#include "compiler/PlaylistTotals.h"
#include "compiler/readers/TrackSink.h"
#include "compiler/text/LineWriter.h"

namespace quillora {

class StyledPage {
 public:
  virtual ~StyledPage() = default;
  virtual void writeHead() = 0;
  // Where the reader reports the playlist's tracks.
  virtual TrackSink& tracks() = 0;
  virtual void writeFoot() = 0;
  // After writeFoot, what the playlist adds up to: counted as its rows were
  // written, or before them where the page shows them first.
  virtual const PlaylistTotals& totals() const = 0;
};

// Whether the page of `style` shows the playlist's totals and name above its
// rows, so that they must be counted in a pass through the playlist first.
bool needsTotals(PageStyle style);

// The page that `settings` choose. `footerStyle` places the classic page's
// credit box; the modern page keeps its credit line in the page's flow.
// `totals` are the playlist's, counted before when needsTotals (else
// unused), and must outlive the page. Throws ModernPageError when a colour
// cannot go into the modern page's style sheet.
std::unique_ptr<StyledPage> makeStyledPage(LineWriter& out, const PageSettings& settings,
                                           std::string_view footerStyle,
                                           const PlaylistTotals& totals);

}  // namespace quillora
