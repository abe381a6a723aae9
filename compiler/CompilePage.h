// One compile run: a settings record and a playlist become one page file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/FileTypes.h"
#include "compiler/PageSettings.h"
#include "compiler/PlaylistTotals.h"
#include "platform/Platform.h"

namespace quillora {

// The message of a run that has made the page.
inline constexpr std::string_view kDoneText = "Done!";

// Where a run that failed stopped.
enum class FailurePoint {
  None,             // it did not fail
  OpeningPlaylist,  // the playlist could not be opened
  OpeningPage,      // the page could not be begun
  PlaylistLine,     // a playlist line could not be taken apart
  Memory,           // a playlist line did not fit in memory
  Making,           // reading the playlist or writing the page failed
};

enum class CompileOutcome {
  Finished,      // page written, "Done!" shown
  MissingColor,  // a colour still held its placeholder; no file was touched
  WrongType,     // the playlist or the page is of no type that is read or written;
                 // "Wrong File Type!" was shown and no file was touched
  Failed,        // the run stopped short; an existing page is left as it was
};

struct CompileResult {
  CompileOutcome outcome;
  // On Failed, what failed: the file and the system's reason, or the
  // playlist line and why. On WrongType, which path has the wrong type.
  std::string failure;
  FailurePoint failedAt = FailurePoint::None;
  // On PlaylistLine, the playlist's line that could not be taken apart, and
  // why, without the line's number (which `failure` names).
  std::uint64_t failedLine = 0;
  std::string lineReason{};
  // On Finished, the playlist's totals where the page's style counted them.
  std::optional<PlaylistTotals> totals{};
};

// Runs one compile, showing its messages through `platform`. The checks come
// before any file is opened: the colours, then the playlist's type, then the
// page's. The page is in the style `settings` choose; `footerStyle`, one per
// program, places the classic page's credit box (the modern page keeps its
// credit line in the page's flow).
CompileResult compilePage(const PageSettings& settings, std::string_view footerStyle,
                          Platform& platform);

}  // namespace quillora
