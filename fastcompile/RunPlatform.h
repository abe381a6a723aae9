// The machine as a run with arguments sees it: no message boxes (their
// texts are kept for the failure line), pages whose bytes would not change
// are left alone, and every byte read is counted for the progress line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace quillora {

class RunPlatform : public Platform {
 public:
  explicit RunPlatform(Platform& system) : system_(system) {}

  // The texts of the boxes shown since the last call, but "Done!".
  std::vector<std::string> takeMessages();
  // Whether the last page committed was left as it was, being the same.
  bool lastPageKept() const { return lastPageKept_; }
  // Called with the bytes read so far after every read.
  void onRead(std::function<void(std::uint64_t)> reader) { onRead_ = std::move(reader); }
  void resetBytesRead() { bytesRead_ = 0; }

  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override;
  std::string programFolder() override { return system_.programFolder(); }
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override;
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path,
                                             Durability durability) override;
  bool fileExists(const std::string& path) override { return system_.fileExists(path); }
  bool folderWritable(const std::string& folder) override { return system_.folderWritable(folder); }
  std::string environment(const std::string& name) override { return system_.environment(name); }
  std::string homeFolder() override { return system_.homeFolder(); }
  void createFolders(const std::string& folder) override { system_.createFolders(folder); }

 private:
  friend class CountedSource;
  friend class KeptPageSink;

  Platform& system_;
  std::vector<std::string> messages_;
  bool lastPageKept_ = false;
  std::uint64_t bytesRead_ = 0;
  std::function<void(std::uint64_t)> onRead_;
};

}  // namespace quillora
