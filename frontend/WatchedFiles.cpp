/*
 * Wraps each file opened through the underlying FileAccess in a source or sink that checks the
 * shared cancel flag before its operations, and counts the bytes read, so a cancel() from the
 * window's thread takes effect at the run's next file operation. A cancelled run throws
 * RunCancelled, which as a FileError goes through the same handling as other file failures.
 */
#include "frontend/WatchedFiles.h"

#include <string_view>

namespace quillora {

namespace {

class WatchedSource final : public ByteSource {
 public:
  WatchedSource(std::unique_ptr<ByteSource> source, WatchedFiles& files)
      : source_(std::move(source)), files_(files) {}

  std::size_t read(char* buffer, std::size_t size) override {
    files_.stopIfCancelled();
    const std::size_t count = source_->read(buffer, size);
    // A read that waited long may have been asked to stop meanwhile.
    files_.stopIfCancelled();
    // Bytes are counted only after the second check, so a read ended by a stop is not counted.
    files_.countRead(count);
    return count;
  }

 private:
  std::unique_ptr<ByteSource> source_;
  // The wrapper owns the inner source but only refers to the WatchedFiles, which must outlive it.
  WatchedFiles& files_;
};

class WatchedSink final : public ByteSink {
 public:
  WatchedSink(std::unique_ptr<ByteSink> sink, WatchedFiles& files)
      : sink_(std::move(sink)), files_(files) {}

  void write(std::string_view bytes) override {
    files_.stopIfCancelled();
    sink_->write(bytes);
  }
  // The last moment a stop keeps the old page.
  void commit() override {
    files_.stopIfCancelled();
    sink_->commit();
  }

 private:
  std::unique_ptr<ByteSink> sink_;
  WatchedFiles& files_;
};

}  // namespace

std::unique_ptr<ByteSource> WatchedFiles::openForReading(const std::string& path) {
  // Checking before opening means a stopped run opens no further file.
  stopIfCancelled();
  return std::make_unique<WatchedSource>(files_.openForReading(path), *this);
}

std::unique_ptr<ByteSink> WatchedFiles::openForReplacing(const std::string& path,
                                                         Durability durability,
                                                         const LinkRule& links) {
  stopIfCancelled();
  return std::make_unique<WatchedSink>(files_.openForReplacing(path, durability, links), *this);
}

}  // namespace quillora
