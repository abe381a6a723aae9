// brisko: refreshes the page from the settings that quillora saved, with no
// window of its own. Messages appear as desktop message boxes when a display
// is there, otherwise one line each on standard output or standard error.
// With arguments it is a console program for scripts (ArgumentsRun.h).
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "Version.h"
#include "compiler/PageSettings.h"
#include "fastcompile/ArgumentsRun.h"
#include "fastcompile/Brisko.h"
#include "fastcompile/BriskoOptions.h"
#include "fastcompile/Console.h"
#include "fastcompile/DesktopBoxes.h"
#include "messages/RunMessages.h"
#include "platform/PathText.h"
#include "platform/PosixFolders.h"
#include "platform/ProcessStart.h"
#include "platform/SystemPlatform.h"

namespace {

using namespace quillora;

// A line that cannot be written (a closed pipe, a full disk) is lost, and the
// run goes on; the next line is tried again.
// Control characters (a NUL or a line break in a path) are shown escaped, so
// each message is one line.
void printLine(std::ostream& out, std::string_view prefix, std::string_view text) {
  out << prefix << escapedControls(text) << std::endl;
  out.clear();
}

// Boxes on the desktop when one can be reached, else lines on the terminal.
class BriskoBoxes final : public MessageBoxes {
 public:
  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override {
    if (!triedDesktop_) {
      triedDesktop_ = true;
      if (displayNamed()) desktop_ = DesktopBoxes::open(kBriskoTitle);
    }
    if (desktop_) return desktop_->show(text, title, style);
    // No desktop: a plain message tells the result ("Done!"); every message
    // with an icon is a complaint.
    if (style == MessageStyle::Plain) {
      printLine(std::cout, "", text);
    } else {
      printLine(std::cerr, "brisko: ", text);
    }
    return style == MessageStyle::YesNoExclamation ? MessageResult::No : MessageResult::Ok;
  }

 private:
  bool triedDesktop_ = false;
  std::unique_ptr<DesktopBoxes> desktop_;
};

}  // namespace

int main(int argc, char** argv) {
  prepareProcess();
  try {
    if (argc > 1) {
      // With arguments brisko is a console program: no boxes, ever.
      auto parsed = parseBriskoOptions(argc, argv, std::cout, std::cerr);
      if (const auto* exit = std::get_if<ArgumentsExit>(&parsed)) return static_cast<int>(*exit);
      const BriskoOptions& options = std::get<BriskoOptions>(parsed);
      PosixFolders folders;
      // "--json -" and "-o -" give standard output to the JSON or the page alone.
      const bool jsonOut = options.json == "-" || options.output == "-";
      Console console(jsonOut ? std::cerr : std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
      return static_cast<int>(runWithArguments(options, folders, console, std::cout));
    }
    SystemPlatform platform;
    BriskoBoxes boxes;
    BriskoExit exit = runBrisko(
        platform, boxes, [](std::string_view why) { printLine(std::cerr, "brisko: ", why); });
    return static_cast<int>(exit);
  } catch (const std::exception& error) {
    // Whatever the runs did not catch themselves (memory running out
    // outside a page, say) is still a failure with a reason, not an abort.
    printLine(std::cerr, "brisko: ", error.what());
    return static_cast<int>(ArgumentsExit::Failed);
  }
}
