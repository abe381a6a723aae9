// A platform for tests: records every message box, answers Yes/No prompts
// from a script, and can make file operations fail at chosen points. Files
// themselves are real, so tests see real bytes on disk.
#pragma once

#include <cstddef>
#include <deque>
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
  enum class Stage { None, Write, Commit };
  Stage stage = Stage::None;
  std::size_t afterBytes = 0;  // for Write: bytes accepted before the failure
};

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
  std::deque<MessageResult> answers;  // for Yes/No boxes; default No
  std::optional<std::size_t> readFailsAfter;  // bytes delivered before a read error
  WriteFault writeFault;
};

}  // namespace quillora
