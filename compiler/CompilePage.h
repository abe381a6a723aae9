// One compile run: a settings record and a playlist become one page file.
// The run says nothing itself: it returns what happened, and each program
// words that for its user (messages/RunMessages.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/FileTypes.h"
#include "compiler/PageColors.h"
#include "compiler/PageSettings.h"
#include "compiler/PlaylistTotals.h"
#include "compiler/tags/TagReader.h"
#include "platform/FileAccess.h"

namespace quillora {

// Where a run that failed stopped.
enum class FailurePoint {
  None,              // it did not fail
  NoPlaylistChosen,  // the playlist's path is empty
  NoPageChosen,      // the page's path is empty
  OpeningPlaylist,   // the playlist could not be opened
  OpeningPage,       // the page could not be begun
  PlaylistLine,      // a playlist line could not be taken apart
  Memory,            // a playlist line did not fit in memory
  Making,            // reading the playlist or writing the page failed
};

enum class CompileOutcome {
  Finished,      // the page is written
  MissingColor,  // a colour still held its placeholder; no file was touched
  WrongType,     // the playlist or the page is of no type that is read or
                 // written; no file was touched
  Failed,        // the run stopped short; an existing page is left as it was
};

// The path whose type a run refused.
enum class WrongTypePath { None, Playlist, Page };

struct CompileResult {
  CompileOutcome outcome = CompileOutcome::Finished;
  // On MissingColor, the first colour in the page's order that was never chosen.
  const PageColor* missingColor = nullptr;
  // On WrongType, the path refused; the playlist's type is checked first.
  WrongTypePath wrongType = WrongTypePath::None;
  // On Failed, where the run stopped, and the error's own message: the
  // file's and the system's reason, the playlist line and why, or what the
  // page could not take. Empty when nothing was chosen or memory ran out.
  FailurePoint failedAt = FailurePoint::None;
  std::string error{};
  // On PlaylistLine, the playlist's line that could not be taken apart, and
  // why, without the line's number (which `error` names).
  std::uint64_t failedLine = 0;
  std::string lineReason{};
  // On Finished, the playlist's totals, whatever the page's style.
  PlaylistTotals totals{};
};

// Page files by their names: a page path the user named may be a symbolic
// link to a file of this kind only.
inline constexpr FileKind kPageFiles{isPagePath, kNotAPagePath};

// Runs one compile on `files`. The checks come before any file is opened:
// the colours, then the playlist's type, then the page's. The page is in the
// style `settings` choose; `footerStyle`, one per program, places the classic
// page's credit box (the modern page keeps its credit line in the page's
// flow). `pageNamedBy` says who named the page's path, which decides
// whether a symbolic link there is followed (FileAccess.h). When the settings
// ask for the music files' tags, `tags` reads them (without it, none are
// read); a file that cannot be read keeps what the playlist says and never
// fails the run.
CompileResult compilePage(const PageSettings& settings, std::string_view footerStyle,
                          FileAccess& files, NamedBy pageNamedBy = NamedBy::Program,
                          TagReader* tags = nullptr);

}  // namespace quillora
