/*
 * Wraps the system's files for a run: every source opened for reading adds its bytes to the
 * RunPlatform, and every replacement goes through an UnchangedFileSink that is given the old file.
 * As friends, CountedSource updates bytesRead_ and calls onRead_, and KeptPageSink sets
 * lastPageKept_ on commit.
 */
#include "fastcompile/RunPlatform.h"

#include "platform/UnchangedFileSink.h"

#include <utility>

namespace quillora {

class CountedSource : public ByteSource {
 public:
  CountedSource(std::unique_ptr<ByteSource> source, RunPlatform& run)
      : source_(std::move(source)), run_(run) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t n = source_->read(buffer, size);
    // A running total over every file read since resetBytesRead(), not this read's count; a read
    // of zero bytes still calls onRead_.
    run_.bytesRead_ += n;
    if (run_.onRead_) run_.onRead_(run_.bytesRead_);
    return n;
  }

 private:
  std::unique_ptr<ByteSource> source_;
  RunPlatform& run_;
};

class KeptPageSink : public ByteSink {
 public:
  KeptPageSink(std::unique_ptr<UnchangedFileSink> sink, RunPlatform& run)
      : sink_(std::move(sink)), run_(run) {}
  void write(std::string_view bytes) override { sink_->write(bytes); }
  void commit() override {
    sink_->commit();
    run_.lastPageKept_ = sink_->keptOld();
  }

 private:
  std::unique_ptr<UnchangedFileSink> sink_;
  RunPlatform& run_;
};

std::unique_ptr<ByteSource> RunPlatform::openForReading(const std::string& path) {
  return std::make_unique<CountedSource>(SystemPlatform::openForReading(path), *this);
}

std::unique_ptr<ByteSink> RunPlatform::openForReplacing(const std::string& path,
                                                        Durability durability,
                                                        const LinkRule& links) {
  // Cleared first, so a page never committed does not report the previous page's result.
  lastPageKept_ = false;
  std::unique_ptr<PosixReplacement> replacement = startReplacing(path, durability, links);
  // The very file the replacement decided on, not whatever the path leads to
  // now; none (a new page) is made new.
  std::unique_ptr<ByteSource> old = replacement->openReplaced();
  return std::make_unique<KeptPageSink>(
      std::make_unique<UnchangedFileSink>(std::move(replacement), std::move(old)), *this);
}

}  // namespace quillora
