// Real message boxes for brisko when a desktop is there to show them. The Qt
// code lives in a module that is loaded only then, so a run from a terminal,
// a script or cron never loads a GUI library.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "fastcompile/DesktopBoxesModule.h"
#include "platform/MessageBoxes.h"

namespace quillora {

class DesktopBoxes {
  // Only open() can name it, so only open() makes a DesktopBoxes.
  struct Opening {
    explicit Opening() = default;
  };

 public:
  // Loads the module and connects to the display; nullptr when either fails.
  static std::unique_ptr<DesktopBoxes> open(std::string_view programTitle);
  explicit DesktopBoxes(Opening) {}
  ~DesktopBoxes();
  DesktopBoxes(const DesktopBoxes&) = delete;
  DesktopBoxes& operator=(const DesktopBoxes&) = delete;

  MessageResult show(std::string_view text, std::string_view title, MessageStyle style);

 private:
  void* library_ = nullptr;
  void* boxes_ = nullptr;
  ShowDesktopBoxFn show_ = nullptr;
  CloseDesktopBoxesFn close_ = nullptr;
};

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool displayNamed();

}  // namespace quillora
