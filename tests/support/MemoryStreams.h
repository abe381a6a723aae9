// Byte streams over memory, for tests and fuzz targets: a source that hands
// out its bytes in pieces of a chosen size, so block edges can fall anywhere,
// and a sink that keeps what it is given.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace quillora::testing {

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes, std::size_t chunk = SIZE_MAX)
      : bytes_(std::move(bytes)), chunk_(std::max<std::size_t>(chunk, 1)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, chunk_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

// Keeps every byte written (unless `keep` is false), the size of each write,
// and whether it was committed; `onWrite` and `onCommit` let an owner watch.
class StringSink : public ByteSink {
 public:
  void write(std::string_view piece) override {
    writes.push_back(piece.size());
    if (onWrite) onWrite(piece);
    if (keep) bytes.append(piece);
  }
  void commit() override {
    committed = true;
    if (onCommit) onCommit(bytes);
  }

  std::string bytes;
  std::vector<std::size_t> writes;
  bool committed = false;
  bool keep = true;
  std::function<void(std::string_view)> onWrite;
  std::function<void(std::string&)> onCommit;
};

}  // namespace quillora::testing
