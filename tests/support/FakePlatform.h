// A platform for tests that makes file operations fail at chosen points.
// Files themselves are real, so tests see real bytes on disk; the program
// folder, the environment and the writability of folders come from the test.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/FileFaults.h"

namespace quillora::testing {

class FakePlatform : public Platform {
 public:
  std::string programFolder() override { return folder; }
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override;
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path, Durability durability,
                                             const LinkRule& links) override;
  // Existence and folder creation are the real file system's answers.
  bool fileExists(const std::string& path) override;
  bool folderWritable(const std::string&) override { return foldersWritable; }
  std::string environment(const std::string& name) override;
  std::string homeFolder() override { return home; }
  void createFolders(const std::string& path) override;

  // The machine, as the test sets it.
  std::string folder = "/nonexistent";
  bool foldersWritable = true;                           // for every folder
  std::map<std::string, std::string> environmentValues;  // unset when absent
  std::string home = "/nonexistent-home";
  FileFaults faults;
};

}  // namespace quillora::testing
