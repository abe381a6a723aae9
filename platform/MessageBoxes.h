// Modal message boxes: how a program with a desktop shows what happened and
// asks a yes-or-no question. quillora's desktop shows them as windows;
// brisko without arguments shows them on a desktop or prints them.
#pragma once

#include <string_view>

namespace quillora {

// Message box styles, numbered as the classic desktop message box takes them.
enum class MessageStyle : int {
  Plain = 0,              // OK button, no icon
  Critical = 16,          // OK button, stop icon
  Exclamation = 48,       // OK button, exclamation icon
  YesNoExclamation = 52,  // Yes and No buttons, exclamation icon
  // None of the classic styles: OK (the default) and "Open Page", no icon,
  // for quillora's "Done!".
  PlainOpenPage = 1000,
};

enum class MessageResult : int { Ok = 1, Yes = 6, No = 7, OpenPage = 1000 };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // Shows a modal box and waits until it is closed. An empty title means the
  // program's own title.
  virtual MessageResult messageBox(std::string_view text, std::string_view title,
                                   MessageStyle style) = 0;
};

}  // namespace quillora
