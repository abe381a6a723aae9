// The real desktop of quillora: its message box (MessageBox.h), Qt's
// choosers and the desktop's own programs for addresses.
#pragma once

#include <string>
#include <string_view>

#include "platform/Desktop.h"

namespace quillora {

// How long a refusal of xdg-open is waited for; a browser it starts may run
// for hours before its end is reported, which then says nothing.
inline constexpr int kOpenWaitMs = 10000;

class QtDesktop : public Desktop {
 public:
  // `programTitle` is the title of a box that has none of its own.
  explicit QtDesktop(std::string programTitle) : programTitle_(std::move(programTitle)) {}

  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override;
  MessageResult detailedMessageBox(std::string_view text, std::string_view details,
                                   std::string_view title, MessageStyle style) override;
  std::optional<std::int32_t> chooseColor(std::string_view title, std::int32_t initial) override;
  std::optional<std::string> chooseOpenFile(std::string_view title, std::string_view filter,
                                            std::string_view startPath) override;
  std::optional<std::string> chooseSaveFile(std::string_view title, std::string_view filter,
                                            std::string_view startPath) override;
  // Runs xdg-open where there is one, else Qt's own way; an address that no
  // program takes (xdg-open fails to start, or ends with an error within
  // kOpenWaitMs) is named in a box.
  void openUrl(std::string_view address) override;
  void endProgram() override;

 private:
  std::string programTitle_;
};

}  // namespace quillora
