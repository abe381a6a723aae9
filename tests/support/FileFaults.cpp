/*
 * Builds the wrappers that inject the configured faults. apply returns a source or sink untouched
 * unless a fault is set and its path matches. Otherwise it wraps it in a failing one that passes
 * real bytes through until the fault point and then throws FileError with the injected reason.
 */
#include "support/FileFaults.h"

#include <algorithm>

namespace quillora::testing {

namespace {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// Delivers `limit` bytes, then fails every read (at the end of the data too).
class FailingSource : public ByteSource {
 public:
  FailingSource(std::unique_ptr<ByteSource> inner, std::size_t limit, std::string path)
      : inner_(std::move(inner)), left_(limit), path_(std::move(path)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    if (size == 0) return 0;
    // Once the limit is used up every nonzero read throws, even where the file has no more data.
    if (left_ == 0) throw FileError("cannot read " + quoted(path_) + ": " + kInjectedReadReason);
    // Reads are capped at what is left: with a limit of 10 and a 4096-byte request, the inner
    // source is asked for at most 10 bytes, and a later read throws.
    const std::size_t count = inner_->read(buffer, std::min(size, left_));
    left_ -= count;
    return count;
  }

 private:
  std::unique_ptr<ByteSource> inner_;
  std::size_t left_;
  std::string path_;
};

// A failing commit() does not commit the wrapped sink, which then discards its
// bytes when destroyed.
class FailingSink : public ByteSink {
 public:
  FailingSink(std::unique_ptr<ByteSink> inner, WriteFault fault, std::string path)
      : inner_(std::move(inner)), fault_(fault), path_(std::move(path)) {}
  void write(std::string_view bytes) override {
    if (fault_.stage == WriteFault::Stage::Write) {
      // room is what may still be accepted, clamped at zero; with afterBytes 5, three bytes
      // written and a write of 4, room is 2, so two bytes pass through and the write throws.
      const std::size_t room = fault_.afterBytes - std::min(fault_.afterBytes, written_);
      if (bytes.size() > room) {
        inner_->write(bytes.substr(0, room));
        written_ += room;
        throw FileError("cannot write " + quoted(path_) + ": " + kInjectedWriteReason);
      }
    }
    inner_->write(bytes);
    written_ += bytes.size();
  }
  void commit() override {
    if (fault_.stage == WriteFault::Stage::Flush) {
      // Both Flush and Rename throw before inner_->commit() runs, so the wrapped sink is left
      // uncommitted.
      throw FileError("cannot write " + quoted(path_) + ": " + kInjectedFlushReason);
    }
    if (fault_.stage == WriteFault::Stage::Rename) {
      throw FileError("cannot replace " + quoted(path_) + ": " + kInjectedRenameReason);
    }
    inner_->commit();
  }

 private:
  std::unique_ptr<ByteSink> inner_;
  WriteFault fault_;
  std::string path_;
  std::size_t written_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> FileFaults::apply(std::unique_ptr<ByteSource> source,
                                              const std::string& path) const {
  if (!readFailsAfter || !hits(path)) return source;
  return std::make_unique<FailingSource>(std::move(source), *readFailsAfter, path);
}

std::unique_ptr<ByteSink> FileFaults::apply(std::unique_ptr<ByteSink> sink,
                                            const std::string& path) const {
  // A Write fault with afterBytes 0 still wraps the sink and fails the first nonempty write.
  if (write.stage == WriteFault::Stage::None || !hits(path)) return sink;
  return std::make_unique<FailingSink>(std::move(sink), write, path);
}

}  // namespace quillora::testing
