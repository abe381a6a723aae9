// brisko: refreshes the page from the settings that quillora saved, with no
// window of its own. Messages appear as desktop message boxes when a display
// is there, otherwise one line each on standard output or standard error.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "Version.h"
#include "compiler/PageSettings.h"
#include "fastcompile/Brisko.h"
#include "fastcompile/DesktopBoxes.h"
#include "platform/ProcessStart.h"
#include "platform/SystemPlatform.h"

namespace {

using namespace quillora;

// A line that cannot be written (a closed pipe, a full disk) is lost, and the
// run goes on; the next line is tried again.
void printLine(std::ostream& out, std::string_view prefix, std::string_view text) {
  out << prefix << text << std::endl;
  out.clear();
}

class BriskoPlatform : public SystemPlatform {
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

void printUsage(std::ostream& out) {
  out << "Usage: brisko [--help | --version]\n"
         "\n"
         "Makes the playlist's web page again from the settings saved in Quillora,\n"
         "then ends. Settings: Quillora.cfg beside the program when that folder\n"
         "holds one or can be written, else $XDG_CONFIG_HOME/quillora/Quillora.cfg\n"
         "(~/.config/quillora/Quillora.cfg when XDG_CONFIG_HOME is unset).\n"
         "Messages show as message boxes on a desktop, else as lines on standard\n"
         "output and standard error.\n"
         "Exit status: 0 when the page was made, 1 otherwise.\n";
}

}  // namespace

int main(int argc, char** argv) {
  prepareProcess();
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      printUsage(std::cout);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::cout << "brisko " << kVersion << "\n";
      return 0;
    }
    std::cerr << "brisko: unknown argument \"" << argv[1] << "\"\n";
    printUsage(std::cerr);
    return static_cast<int>(BriskoExit::Failed);
  }
  BriskoPlatform platform;
  BriskoExit exit =
      runBrisko(platform, [](std::string_view why) { printLine(std::cerr, "brisko: ", why); });
  return static_cast<int>(exit);
}
