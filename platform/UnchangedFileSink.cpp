/*
 * Passes every byte to the replacement while reading the old file in step and comparing. At the
 * first difference, a short old file or a read error, the comparison stops for good and the
 * replacement goes ahead. On commit, full agreement up to the old file's end drops the replacement
 * unwritten and sets keptOld_.
 */
#include "platform/UnchangedFileSink.h"

namespace quillora {

UnchangedFileSink::UnchangedFileSink(std::unique_ptr<ByteSink> replacement,
                                     std::unique_ptr<ByteSource> old)
    : replacement_(std::move(replacement)), old_(std::move(old)) {}

bool UnchangedFileSink::oldContinuesWith(std::string_view bytes) {
  oldBytes_.resize(bytes.size());
  std::size_t got = 0;
  while (got < bytes.size()) {
    const std::size_t n = old_->read(oldBytes_.data() + got, bytes.size() - got);
    // An old file that ends early differs: old 3 bytes, new write of 5, and the fourth read
    // returns 0.
    if (n == 0) return false;
    got += n;
  }
  return std::string_view(oldBytes_) == bytes;
}

void UnchangedFileSink::write(std::string_view bytes) {
  replacement_->write(bytes);
  if (!old_) return;
  // An old file that cannot be read any further is simply replaced.
  bool same = false;
  try {
    same = oldContinuesWith(bytes);
  } catch (const FileError&) {
  }
  if (!same) {
    old_.reset();
    oldBytes_ = std::string();
  }
}

void UnchangedFileSink::commit() {
  if (old_) {
    char extra = 0;
    bool atEnd = false;
    try {
      // One more byte means the old file is longer than the new text, so it must still be
      // replaced.
      atEnd = old_->read(&extra, 1) == 0;
    } catch (const FileError&) {
    }
    old_.reset();
    if (atEnd) {
      // Dropping the replacement unwritten removes its temporary file.
      replacement_.reset();
      keptOld_ = true;
      return;
    }
  }
  replacement_->commit();
}

}  // namespace quillora
