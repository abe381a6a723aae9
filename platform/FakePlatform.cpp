/*
 * Serves tests real files through the POSIX helpers and can wrap them in readers or writers that
 * throw FileError at a chosen point. Faults apply only when the path matches `faultyPath`, or to
 * every path when it is unset. Message boxes are recorded in `boxes`. Only Yes/No boxes take an
 * answer, from the front of `answers`.
 */
#include "platform/FakePlatform.h"

#include <algorithm>

#include "platform/PosixFiles.h"
#include "platform/PosixFolders.h"

namespace quillora {

namespace {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// Passes reads through until `limit` bytes have been delivered in total; the next non-empty read
// throws. With limit 10 and reads of 8, the reads give 8, then 2, then throw.
class FailingSource : public ByteSource {
 public:
  FailingSource(std::unique_ptr<ByteSource> inner, std::size_t limit, std::string path)
      : inner_(std::move(inner)), left_(limit), path_(std::move(path)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    // A read of zero bytes returns before the limit check, so it never throws, even when the limit
    // is spent.
    if (size == 0) return 0;
    if (left_ == 0) {
      throw FileError("cannot read " + quoted(path_) + ": " + kInjectedReadReason);
    }
    // Asking for no more than what is left keeps the bytes delivered from ever passing `limit`.
    std::size_t count = inner_->read(buffer, std::min(size, left_));
    left_ -= count;
    return count;
  }

 private:
  std::unique_ptr<ByteSource> inner_;
  std::size_t left_;
  std::string path_;
};

class FailingSink : public ByteSink {
 public:
  FailingSink(std::unique_ptr<ByteSink> inner, WriteFault fault, std::string path)
      : inner_(std::move(inner)), fault_(fault), path_(std::move(path)) {}
  void write(std::string_view bytes) override {
    if (fault_.stage == WriteFault::Stage::Write) {
      // Bytes the fault still allows; the min keeps the subtraction from wrapping below zero. With
      // afterBytes 100, 90 written and a write of 25, room is 10: 10 bytes reach the inner sink,
      // then it throws.
      std::size_t room = fault_.afterBytes - std::min(fault_.afterBytes, written_);
      if (bytes.size() > room) {
        // The allowed prefix is written before the throw, so the inner sink holds exactly
        // `afterBytes` bytes when it fails.
        inner_->write(bytes.substr(0, room));
        written_ += room;
        throw FileError("cannot write " + quoted(path_) + ": " + kInjectedWriteReason);
      }
    }
    inner_->write(bytes);
    written_ += bytes.size();
  }
  void commit() override {
    // Both stages throw before the inner commit(), so the wrapped sink is never committed.
    if (fault_.stage == WriteFault::Stage::Flush) {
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

std::unique_ptr<ByteSource> withReadFault(std::unique_ptr<ByteSource> source, std::size_t limit,
                                          std::string path) {
  return std::make_unique<FailingSource>(std::move(source), limit, std::move(path));
}

std::unique_ptr<ByteSink> withWriteFault(std::unique_ptr<ByteSink> sink, WriteFault fault,
                                         std::string path) {
  // With no fault the caller's sink comes back unwrapped.
  if (fault.stage == WriteFault::Stage::None) return sink;
  return std::make_unique<FailingSink>(std::move(sink), fault, std::move(path));
}

MessageResult FakePlatform::messageBox(std::string_view text, std::string_view title,
                                       MessageStyle style) {
  boxes.push_back({std::string(text), std::string(title), style});
  // Boxes of any other style answer Ok without using the script; an empty script answers No.
  if (style != MessageStyle::YesNoExclamation) return MessageResult::Ok;
  if (answers.empty()) return MessageResult::No;
  MessageResult answer = answers.front();
  answers.pop_front();
  return answer;
}

std::vector<std::string> FakePlatform::boxTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : boxes) texts.push_back(box.text);
  return texts;
}

std::unique_ptr<ByteSource> FakePlatform::openForReading(const std::string& path) {
  auto source = openPosixSource(path);
  // A read fault needs both a byte limit and a matching path.
  if (readFailsAfter && faulty(path))
    return withReadFault(std::move(source), *readFailsAfter, path);
  return source;
}

std::unique_ptr<ByteSink> FakePlatform::openForReplacing(const std::string& path,
                                                         Durability durability) {
  auto sink = openPosixReplacement(path, durability == Durability::Synced);
  // The sink is wrapped whenever the path matches, but withWriteFault returns it as it was when
  // the stage is None.
  if (faulty(path)) return withWriteFault(std::move(sink), writeFault, path);
  return sink;
}

bool FakePlatform::fileExists(const std::string& path) { return posixPathExists(path); }

bool FakePlatform::folderWritable(const std::string&) { return foldersWritable; }

// An unset name and a name set to an empty value give the same empty result.
std::string FakePlatform::environment(const std::string& name) {
  auto found = environmentValues.find(name);
  return found == environmentValues.end() ? std::string() : found->second;
}

void FakePlatform::createFolders(const std::string& folder) { createPosixFolders(folder); }

}  // namespace quillora
