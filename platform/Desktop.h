// The desktop operations that quillora's windows need beside Platform:
// message boxes, colour and file choosers, handing an address to the
// desktop, and ending the program. Standard C++ only, so the windows' logic
// can be driven by a scripted fake in tests; the Qt implementation lives in
// frontend/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageBoxes.h"

namespace quillora {

class Desktop : public MessageBoxes {
 public:
  // A message box as messageBox() shows it, with `details` under its text
  // in smaller type.
  virtual MessageResult detailedMessageBox(std::string_view text, std::string_view details,
                                           std::string_view title, MessageStyle style) = 0;

  // Shows a modal colour chooser titled `title` (the colour it picks),
  // opened at `initial` (a colour number: an RGB number, red in the low
  // byte, or a system colour reference with the top bit set). Gives the
  // chosen RGB number, or nothing on Cancel.
  virtual std::optional<std::int32_t> chooseColor(std::string_view title, std::int32_t initial) = 0;

  // Show a modal file chooser. `title` may be empty (the chooser's own
  // title then shows); `filter` lists description and pattern pairs, all
  // separated by "|", with a pattern list separated by ";"
  // ("Web Page (*.html)|*.html"); the chooser starts at `startPath` when it
  // is not empty. Gives the chosen path, or nothing on Cancel. Neither
  // chooser checks that the file exists, nor asks before replacing one.
  virtual std::optional<std::string> chooseOpenFile(std::string_view title, std::string_view filter,
                                                    std::string_view startPath) = 0;
  virtual std::optional<std::string> chooseSaveFile(std::string_view title, std::string_view filter,
                                                    std::string_view startPath) = 0;

  // Hands a web address or a "mailto:" address to the desktop's default
  // program. When none takes it, the desktop says so in a box of its own.
  virtual void openUrl(std::string_view address) = 0;

  // Ends the program at once: no window gets its close handling.
  virtual void endProgram() = 0;
};

// One description and its patterns from a chooser's filter list.
struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
  bool operator==(const FileFilter&) const = default;
};

// Splits "description|p1;p2|description|p3" into its pairs. A description
// without patterns gets none.
inline std::vector<FileFilter> parseFilterList(std::string_view list) {
  std::vector<FileFilter> filters;
  auto nextPart = [&list]() {
    const std::size_t bar = list.find('|');
    std::string_view part = list.substr(0, bar);
    list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
    return part;
  };
  while (!list.empty()) {
    FileFilter filter;
    filter.description = std::string(nextPart());
    std::string_view patterns = nextPart();
    while (!patterns.empty()) {
      const std::size_t semicolon = patterns.find(';');
      std::string_view pattern = patterns.substr(0, semicolon);
      if (!pattern.empty()) filter.patterns.emplace_back(pattern);
      patterns =
          semicolon == std::string_view::npos ? std::string_view() : patterns.substr(semicolon + 1);
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

}  // namespace quillora
