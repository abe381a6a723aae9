// Failing disks on demand: a read that fails part-way, a write, flush or
// rename that fails at a chosen point, worded as the system words them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/Files.h"

namespace quillora::testing {

// Where a replaced file's writing fails.
struct WriteFault {
  enum class Stage {
    None,
    Write,   // a write() fails once `afterBytes` bytes have been accepted
    Flush,   // commit() fails while it makes the data durable, before the rename
    Rename,  // commit() fails at the final rename over the old file
  };
  Stage stage = Stage::None;
  std::size_t afterBytes = 0;  // for Write: bytes accepted before the failure
};

// The reasons the injected faults give.
inline constexpr const char* kInjectedReadReason = "Input/output error";
inline constexpr const char* kInjectedWriteReason = "No space left on device";
inline constexpr const char* kInjectedFlushReason = "Input/output error";
inline constexpr const char* kInjectedRenameReason = "Read-only file system";

// The faults a test sets on a fake platform.
struct FileFaults {
  std::optional<std::size_t> readFailsAfter;  // bytes delivered before a read error
  WriteFault write;
  std::optional<std::string> onlyPath;  // when set, only the file at this path (as opened) fails

  // The source or sink for `path` with the faults that hit it.
  std::unique_ptr<ByteSource> apply(std::unique_ptr<ByteSource> source,
                                    const std::string& path) const;
  std::unique_ptr<ByteSink> apply(std::unique_ptr<ByteSink> sink, const std::string& path) const;

 private:
  bool hits(const std::string& path) const { return !onlyPath || *onlyPath == path; }
};

}  // namespace quillora::testing
