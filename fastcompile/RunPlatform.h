// The machine as a run with arguments sees it: the system's, except that
// pages whose bytes would not change are left alone, and every byte read is
// counted for the progress line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/SystemPlatform.h"

namespace quillora {

class RunPlatform final : public SystemPlatform {
 public:
  // Whether the last page committed was left as it was, being the same.
  bool lastPageKept() const { return lastPageKept_; }
  // Called with the bytes read so far after every read.
  void onRead(std::function<void(std::uint64_t)> reader) { onRead_ = std::move(reader); }
  void resetBytesRead() { bytesRead_ = 0; }

  std::unique_ptr<ByteSource> openForReading(const std::string& path) override;
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path, Durability durability,
                                             const LinkRule& links) override;

 private:
  friend class CountedSource;
  friend class KeptPageSink;

  bool lastPageKept_ = false;
  std::uint64_t bytesRead_ = 0;
  std::function<void(std::uint64_t)> onRead_;
};

}  // namespace quillora
