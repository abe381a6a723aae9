// A platform whose files live in memory, for fuzzing whole runs and for size
// tests that must not need the disk: files are strings or generated streams,
// replaced files are kept (or only counted) when committed, and the same
// faults as FakePlatform's can be injected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FakePlatform.h"

namespace quillora {

class MemoryPlatform : public Platform {
 public:
  MemoryPlatform();

  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override;
  std::string programFolder() override { return folder; }
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override;
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path,
                                             Durability durability) override;

  // Where the settings live: answered from the files in memory alone, never
  // from the real system (no environment, no home folder, every folder writable).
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

  // Faults, as in FakePlatform; `faultyPath` limits them to one file.
  std::optional<std::size_t> readFailsAfter;
  WriteFault writeFault;
  std::optional<std::string> faultyPath;

  // What happened.
  std::vector<RecordedBox> boxes;
  std::vector<std::string> commits;  // paths, in the order they were replaced
  std::uint64_t bytesWritten = 0;    // by every sink, committed or not

 private:
  bool faulty(const std::string& path) const { return !faultyPath || *faultyPath == path; }
  std::shared_ptr<int> open_;
};

}  // namespace quillora
