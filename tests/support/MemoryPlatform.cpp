/*
 * Serves in-memory files through sources and sinks that each hold a HandleCount on the platform's
 * shared counter while they live, and passes each one through `faults.apply` with its path before
 * handing it out. Reads come from a generator, made afresh at each opening, or from a stored
 * string, cut into `readChunk` pieces. Writes go to a StringSink that reports every piece to
 * `bytesWritten` and `onWrite`. On commit the sink moves its bytes into `files`, drops any
 * generator for that path and appends the path to `commits`.
 */
#include "support/MemoryPlatform.h"

#include <algorithm>

#include "support/MemoryStreams.h"

namespace quillora::testing {

namespace {

// Counts itself among the platform's open handles while it lives.
class HandleCount {
 public:
  // The shared_ptr keeps the counter alive even if the platform is destroyed before the handle.
  explicit HandleCount(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
  // Without copies, each increment is matched by exactly one decrement.
  HandleCount(const HandleCount&) = delete;
  HandleCount& operator=(const HandleCount&) = delete;
  ~HandleCount() { --*count_; }

 private:
  std::shared_ptr<int> count_;
};

// A source in pieces no larger than `chunk`, counted while open.
class CountedSource : public ByteSource {
 public:
  CountedSource(std::unique_ptr<ByteSource> inner, std::size_t chunk, std::shared_ptr<int> open)
      : inner_(std::move(inner)), chunk_(std::max<std::size_t>(chunk, 1)), handle_(open) {}
  std::size_t read(char* buffer, std::size_t size) override {
    // This caps the request at the chunk size; the inner source may still return fewer bytes.
    return inner_->read(buffer, std::min(size, chunk_));
  }

 private:
  std::unique_ptr<ByteSource> inner_;
  std::size_t chunk_;
  HandleCount handle_;
};

class CountedSink : public StringSink {
 public:
  explicit CountedSink(std::shared_ptr<int> open) : handle_(open) {}

 private:
  HandleCount handle_;
};

}  // namespace

std::unique_ptr<ByteSource> MemoryPlatform::openForReading(const std::string& path) {
  std::unique_ptr<ByteSource> source;
  // A generator shadows a stored string at the same path until a commit erases it.
  if (auto maker = generated.find(path); maker != generated.end()) {
    source = maker->second();
  } else if (auto file = files.find(path); file != files.end()) {
    // MemorySource takes its string by value, so the open source keeps a copy, unaffected by later
    // writes to `files`.
    source = std::make_unique<MemorySource>(file->second);
  } else {
    throw FileError("cannot open \"" + path + "\": No such file or directory");
  }
  return faults.apply(std::make_unique<CountedSource>(std::move(source), readChunk, open_), path);
}

std::unique_ptr<ByteSink> MemoryPlatform::openForReplacing(const std::string& path, Durability,
                                                           const LinkRule&) {
  // An empty path throws before any handle is counted.
  if (path.empty()) throw FileError("cannot create \"\": No such file or directory");
  auto sink = std::make_unique<CountedSink>(open_);
  sink->keep = keepWrites;
  // The lambdas capture `this`, so the platform must outlive every sink it hands out.
  sink->onWrite = [this](std::string_view piece) {
    bytesWritten += piece.size();
    if (onWrite) onWrite(piece);
  };
  sink->onCommit = [this, path](std::string& bytes) {
    files[path] = std::move(bytes);
    generated.erase(path);
    commits.push_back(path);
  };
  return faults.apply(std::move(sink), path);
}

}  // namespace quillora::testing
