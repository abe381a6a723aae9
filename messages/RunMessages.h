// What the programs say about a compile run, worded from its result: the box
// quillora shows, the boxes and the explaining line of brisko without
// arguments, and brisko's console line with arguments. The texts are the
// programs' own and the same as they have always been.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/CompilePage.h"
#include "compiler/PageSettings.h"
#include "platform/MessageBoxes.h"
#include "platform/Platform.h"

namespace quillora {

// The title of quillora's main window, and of its boxes that have none of their own.
inline constexpr std::string_view kQuilloraTitle = "Quillora";
// The title of brisko's boxes that have none of their own.
inline constexpr std::string_view kBriskoTitle = "Brisko";
inline constexpr std::string_view kSaveSettingsFirst =
    "You must save your settings in Quillora before running Brisko.";

// One message box to show.
struct BoxMessage {
  std::string text;
  std::string title;  // empty: the program's own
  MessageStyle style = MessageStyle::Plain;

  bool operator==(const BoxMessage&) const = default;
};

// The box that ends a compile run in quillora: "Done!" with its Open Page
// button, the colour never chosen, the type refused, or "The page could not
// be made." and why (failureReason; `platform` tells whether the paths' files
// and folders exist).
BoxMessage quilloraRunBox(const PageSettings& settings, const CompileResult& result,
                          Platform& platform);

// What quillora says under "Done!", in smaller type: the playlist's totals
// and the page written ("12 tracks, total length 48:10\nPage: /www/mix.html").
std::string quilloraDoneDetails(const PageSettings& settings, const CompileResult& result);

// What brisko without arguments says: its boxes in order, then, for a run
// that failed, one line that explains it (empty for a finished run).
struct BriskoMessages {
  std::vector<BoxMessage> boxes;
  std::string explanation;

  bool operator==(const BriskoMessages&) const = default;
};

// After a compile run: the run's own box ("Done!", the colour never chosen,
// the type refused), and for any run that did not finish the box that asks
// for the settings to be saved, and why it failed.
BriskoMessages briskoRunMessages(const PageSettings& settings, const CompileResult& result,
                                 Platform& platform);

// When the settings file cannot be found or read: the box that asks for the
// settings to be saved, and `problem`, the reason.
BriskoMessages briskoSettingsMessages(std::string_view problem);

// brisko with arguments, for a run that did not finish: "PLAYLIST:LINE:
// reason" for a playlist line that cannot be read, else "PLAYLIST: reason".
std::string consoleFailureLine(const PageSettings& settings, const CompileResult& result);

}  // namespace quillora
