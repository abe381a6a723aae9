// A platform for tests: records every message box, answers Yes/No prompts
// from a script, and can make file operations fail at chosen points. Files
// themselves are real, so tests see real bytes on disk.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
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
};

}  // namespace quillora
