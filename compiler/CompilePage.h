// One compile run: a settings record and a playlist become one page file.
#pragma once

#include <string>
#include <string_view>

#include "compiler/PageSettings.h"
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
  Finished,      // page written, "Done!" shown (also after a "Wrong File Type!" message)
  MissingColor,  // a colour still held its placeholder; no file was touched
  Failed,        // the run stopped short; an existing page is left as it was
};

enum class PlaylistType { M3u, Pls, Unknown };

// The type named by the end of the playlist path: "m3u" (or "m3u8") and
// "pls", compared case-sensitively.
PlaylistType playlistTypeOf(std::string_view listPath);

struct CompileResult {
  CompileOutcome outcome;
  // On Failed, what failed: the file and the system's reason, or the
  // playlist line and why.
  std::string failure;
  FailurePoint failedAt = FailurePoint::None;
};

// Runs one compile, showing its messages through `platform`.
CompileResult compilePage(const PageSettings& settings, std::string_view footerStyle,
                          Platform& platform);

}  // namespace quillora
