#include "platform/SystemPlatform.h"

#include "platform/PosixFiles.h"

namespace quillora {

std::string SystemPlatform::programFolder() { return executableFolder(); }

std::unique_ptr<ByteSource> SystemPlatform::openForReading(const std::string& path) {
  return openPosixSource(path);
}

std::unique_ptr<ByteSink> SystemPlatform::openForReplacing(const std::string& path,
                                                           Durability durability) {
  return openPosixReplacement(path, durability == Durability::Synced);
}

}  // namespace quillora
