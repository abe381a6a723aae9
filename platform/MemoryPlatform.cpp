/*
 * Serves the Platform interface from maps in memory. Reads come either from a generated stream,
 * made afresh at each opening, or from a copy of a stored string. A sink's bytes replace the
 * stored string only at commit. Every source and sink shares one counter through HandleCount, so
 * openHandles() tells how many are still alive. Fault wrappers go around them when the path is
 * faulty.
 */
#include "platform/MemoryPlatform.h"

#include <algorithm>
#include <cstring>

namespace quillora {

namespace {

// Counts itself among the platform's open handles while it lives.
class HandleCount {
 public:
  // The counter is shared rather than held by the platform alone, so a handle destroyed after its
  // platform still decrements live memory. Copying is deleted so that one handle never counts
  // twice.
  explicit HandleCount(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
  HandleCount(const HandleCount&) = delete;
  HandleCount& operator=(const HandleCount&) = delete;
  ~HandleCount() { --*count_; }

 private:
  std::shared_ptr<int> count_;
};

class MemorySource : public ByteSource {
 public:
  // Reads a copy of the string taken at opening, so a commit to the same path while this source is
  // open leaves what it reads unchanged. The chunk is raised to at least 1, because a read that
  // hands out 0 bytes means the end.
  MemorySource(std::shared_ptr<const std::string> bytes, std::size_t chunk,
               std::shared_ptr<int> open)
      : bytes_(std::move(bytes)), chunk_(std::max<std::size_t>(chunk, 1)), handle_(open) {}
  std::size_t read(char* buffer, std::size_t size) override {
    // Never past the end: with 10 bytes and a chunk of 4, reads give 4, 4, 2 and then 0.
    std::size_t count = std::min({size, chunk_, bytes_->size() - position_});
    std::memcpy(buffer, bytes_->data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::shared_ptr<const std::string> bytes_;
  std::size_t position_ = 0;
  std::size_t chunk_;
  HandleCount handle_;
};

// Hands out a generated stream in chunks no larger than `chunk`.
class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::unique_ptr<ByteSource> inner, std::size_t chunk, std::shared_ptr<int> open)
      : inner_(std::move(inner)), chunk_(std::max<std::size_t>(chunk, 1)), handle_(open) {}
  // Only the request is capped; the inner stream may still hand out fewer bytes.
  std::size_t read(char* buffer, std::size_t size) override {
    return inner_->read(buffer, std::min(size, chunk_));
  }

 private:
  std::unique_ptr<ByteSource> inner_;
  std::size_t chunk_;
  HandleCount handle_;
};

class MemorySink : public ByteSink {
 public:
  // Holds a reference to the platform, which therefore has to outlive the sink.
  MemorySink(MemoryPlatform& platform, std::string path, std::shared_ptr<int> open)
      : platform_(platform), path_(std::move(path)), handle_(open) {}
  void write(std::string_view bytes) override {
    // Counted first, whether the bytes are kept, dropped or never committed.
    platform_.bytesWritten += bytes.size();
    if (platform_.onWrite) platform_.onWrite(bytes);
    if (platform_.keepWrites) pending_.append(bytes);
  }
  void commit() override {
    // The generated maker is dropped because openForReading looks there first and would go on
    // serving it instead of these bytes. Clearing after the move empties the sink, so a second
    // commit without writes stores an empty file.
    platform_.files[path_] = std::move(pending_);
    platform_.generated.erase(path_);
    platform_.commits.push_back(path_);
    pending_.clear();
  }

 private:
  MemoryPlatform& platform_;
  std::string path_;
  std::string pending_;
  HandleCount handle_;
};

}  // namespace

MemoryPlatform::MemoryPlatform() : open_(std::make_shared<int>(0)) {}

MessageResult MemoryPlatform::messageBox(std::string_view text, std::string_view title,
                                         MessageStyle style) {
  boxes.push_back({std::string(text), std::string(title), style});
  // Answers No to the one yes-or-no style and Ok to every other, PlainOpenPage included.
  return style == MessageStyle::YesNoExclamation ? MessageResult::No : MessageResult::Ok;
}

std::unique_ptr<ByteSource> MemoryPlatform::openForReading(const std::string& path) {
  std::unique_ptr<ByteSource> source;
  if (auto maker = generated.find(path); maker != generated.end()) {
    source = std::make_unique<ChunkedSource>(maker->second(), readChunk, open_);
  } else if (auto file = files.find(path); file != files.end()) {
    source = std::make_unique<MemorySource>(std::make_shared<const std::string>(file->second),
                                            readChunk, open_);
  } else {
    throw FileError("cannot open \"" + path + "\": No such file or directory");
  }
  // With faultyPath unset, faulty() holds for every path.
  if (readFailsAfter && faulty(path))
    return withReadFault(std::move(source), *readFailsAfter, path);
  return source;
}

// Durability is ignored: the committed string is all there is to keep.
std::unique_ptr<ByteSink> MemoryPlatform::openForReplacing(const std::string& path, Durability) {
  if (path.empty()) throw FileError("cannot create \"\": No such file or directory");
  std::unique_ptr<ByteSink> sink = std::make_unique<MemorySink>(*this, path, open_);
  if (faulty(path)) return withWriteFault(std::move(sink), writeFault, path);
  return sink;
}

}  // namespace quillora
