// The real platform for files and the program folder; each program adds its
// own way of showing message boxes.
#pragma once

#include "platform/Platform.h"

namespace quillora {

class SystemPlatform : public Platform {
 public:
  std::string programFolder() override;
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override;
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path,
                                             Durability durability) override;
};

}  // namespace quillora
