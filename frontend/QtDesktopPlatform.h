// The real desktop: Qt's message boxes and choosers, the desktop's own
// programs for addresses, and the files and program folder of the system.
#pragma once

#include "platform/DesktopPlatform.h"

namespace quillora {

class QtDesktopPlatform : public DesktopPlatform {
 public:
  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override;
  std::string programFolder() override;
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override;
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path,
                                             Durability durability) override;

  std::optional<std::int32_t> chooseColor(std::int32_t initial) override;
  std::optional<std::string> chooseOpenFile(std::string_view title, std::string_view filter,
                                            std::string_view startPath) override;
  std::optional<std::string> chooseSaveFile(std::string_view title, std::string_view filter,
                                            std::string_view startPath) override;
  void openUrl(std::string_view address) override;
  void endProgram() override;
};

}  // namespace quillora
