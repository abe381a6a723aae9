// A platform whose files live in memory, for fuzzing whole runs and for size
// tests that must not need the disk: files are strings or generated streams,
// replaced files are kept (or only counted) when committed, and the same
// faults as FakePlatform's can be injected. Nothing reaches the real machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/FileFaults.h"

namespace quillora::testing {

class MemoryPlatform : public Platform {
 public:
  std::string programFolder() override { return folder; }
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override;
  // Links are not modelled: every path is a file of its own.
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path, Durability durability,
                                             const LinkRule& links) override;

  // Where the settings live: answered from the files in memory alone (no
  // environment, no home folder, every folder writable).
  bool fileExists(const std::string& path) override {
    return files.contains(path) || generated.contains(path);
  }
  bool folderWritable(const std::string&) override { return true; }
  std::string environment(const std::string&) override { return {}; }
  std::string homeFolder() override { return {}; }
  void createFolders(const std::string&) override {}

  // Sources and sinks handed out and not yet destroyed (the open "files").
  int openHandles() const { return *open_; }

  std::string folder = "/memory";
  // The files. A generated file is looked up first and made afresh at each
  // opening; a path in neither map is missing.
  std::map<std::string, std::string> files;
  std::map<std::string, std::function<std::unique_ptr<ByteSource>()>> generated;

  // Each read hands out at most this many bytes (at least 1).
  std::size_t readChunk = SIZE_MAX;
  // With `keepWrites` false a sink keeps nothing: its bytes go to `onWrite`
  // only, and a commit leaves an empty file.
  bool keepWrites = true;
  std::function<void(std::string_view)> onWrite;

  FileFaults faults;

  // What happened.
  std::vector<std::string> commits;  // paths, in the order they were replaced
  std::uint64_t bytesWritten = 0;    // by every sink, committed or not

 private:
  std::shared_ptr<int> open_ = std::make_shared<int>(0);
};

}  // namespace quillora::testing
