// The real desktop of quillora: its message box (MessageBox.h), Qt's
// choosers and the desktop's own programs for addresses.
#pragma once

#include <string>
#include <string_view>

#include "platform/Desktop.h"

namespace quillora {

class QtDesktop final : public Desktop {
 public:
  // `programTitle` is the title of a box that has none of its own.
  explicit QtDesktop(std::string programTitle) : programTitle_(std::move(programTitle)) {}

  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override;
  std::optional<std::int32_t> chooseColor(std::string_view title, std::int32_t initial) override;
  std::optional<std::string> chooseOpenFile(std::string_view title, std::string_view filter,
                                            std::string_view startPath) override;
  std::optional<std::string> chooseSaveFile(std::string_view title, std::string_view filter,
                                            std::string_view startPath) override;
  void openUrl(std::string_view address) override;
  void endProgram() override;

 private:
  std::string programTitle_;
};

}  // namespace quillora
