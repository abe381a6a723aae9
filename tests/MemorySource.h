// A byte source over a string that hands out at most `chunk` bytes a read,
// so tests can put block boundaries anywhere.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Files.h"

namespace quillora::testing {

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes, std::size_t chunk = 1 << 20)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  std::size_t read(char* buffer, std::size_t size) override {
    std::size_t count = std::min({size, chunk_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

}  // namespace quillora::testing
