// The files of one compile run as the window hands them to it: reads are
// counted, so the window can show how far the run has come, and every read
// and write first looks whether the user asked to stop. A stopped run ends
// as a failure before its page is committed, so the old page stays and no
// temporary file is left. Plain C++: the run is on a thread of its own, and
// the window reads the counter and sets the flag from its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/FileAccess.h"

namespace quillora {

// Thrown by a watched file once the run is asked to stop.
class RunCancelled : public FileError {
 public:
  RunCancelled() : FileError("the compile was cancelled") {}
};

class WatchedFiles final : public FileAccess {
 public:
  explicit WatchedFiles(FileAccess& files) : files_(files) {}

  std::unique_ptr<ByteSource> openForReading(const std::string& path) override;
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path, Durability durability,
                                             const LinkRule& links) override;

  // Any thread: asks the run to stop at its next read or write.
  void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  // Any thread: the bytes read so far, over every pass through the playlist.
  std::uint64_t bytesRead() const { return bytesRead_.load(std::memory_order_relaxed); }

  // Throws RunCancelled once cancel() was called.
  void stopIfCancelled() const {
    if (cancelled()) throw RunCancelled();
  }
  void countRead(std::size_t bytes) { bytesRead_.fetch_add(bytes, std::memory_order_relaxed); }

 private:
  FileAccess& files_;
  std::atomic<bool> cancelled_{false};
  std::atomic<std::uint64_t> bytesRead_{0};
};

}  // namespace quillora
