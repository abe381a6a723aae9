// A platform for tests: records every message box, answers Yes/No prompts
// from a script, and can make file operations fail at chosen points. Files
// themselves are real, so tests see real bytes on disk.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace quillora {

struct RecordedBox {
  std::string text;
  std::string title;
  MessageStyle style;
  bool operator==(const RecordedBox&) const = default;
};

// Where a replaced file's writing fails.
struct WriteFault {
  enum class Stage {
    None,
    Write,   // a write() fails once `afterBytes` bytes have been accepted
    Flush,   // commit() fails while it makes the data durable, before the rename
    Rename,  // commit() fails at the final rename over the old file
    Commit = Rename,
  };
  Stage stage = Stage::None;
  std::size_t afterBytes = 0;  // for Write: bytes accepted before the failure
};

// The reasons the injected faults give, as the system would word them.
inline constexpr const char* kInjectedReadReason = "Input/output error";
inline constexpr const char* kInjectedWriteReason = "No space left on device";
inline constexpr const char* kInjectedFlushReason = "Input/output error";
inline constexpr const char* kInjectedRenameReason = "Read-only file system";

// Wraps a source so that its reads fail once `limit` bytes were delivered
// (at the end of the data too); `path` names the file in the message.
std::unique_ptr<ByteSource> withReadFault(std::unique_ptr<ByteSource> source, std::size_t limit,
                                          std::string path);
// Wraps a sink so that it fails as `fault` says. A failing commit() does not
// commit the wrapped sink, which then discards its bytes when destroyed.
std::unique_ptr<ByteSink> withWriteFault(std::unique_ptr<ByteSink> sink, WriteFault fault,
                                         std::string path);

class FakePlatform : public virtual Platform {
 public:
  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override;
  std::string programFolder() override { return folder; }
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override;
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path,
                                             Durability durability) override;

  // What the program saw and did.
  std::vector<RecordedBox> boxes;
  std::vector<std::string> boxTexts() const;

  // Script and faults, set by the test.
  std::string folder = "/nonexistent";
  std::deque<MessageResult> answers;          // for Yes/No boxes; default No
  std::optional<std::size_t> readFailsAfter;  // bytes delivered before a read error
  WriteFault writeFault;

  // Where the settings live. fileExists and createFolders use the real file
  // system; writability, the environment and the home folder come from here.
  bool fileExists(const std::string& path) override;
  bool folderWritable(const std::string& folder) override;
  std::string environment(const std::string& name) override;
  std::string homeFolder() override { return home; }
  void createFolders(const std::string& folder) override;

  bool foldersWritable = true;  // the answer of folderWritable for every folder
  std::map<std::string, std::string> environmentValues;  // unset when absent
  std::string home = "/nonexistent-home";

  // When set, the faults hit only the file at this path (as opened).
  std::optional<std::string> faultyPath;

 private:
  bool faulty(const std::string& path) const { return !faultyPath || *faultyPath == path; }
};

}  // namespace quillora
