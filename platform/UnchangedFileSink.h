// A replacement that leaves the old file alone when the new bytes are the
// same: its time stamp stays, so mirroring tools and web caches see only
// real changes.
#pragma once

#include <memory>
#include <string>

#include "platform/Files.h"

namespace quillora {

class UnchangedFileSink : public ByteSink {
 public:
  // `replacement` writes the new file; `old` reads the file it would
  // replace, or is null when there is none to compare with.
  UnchangedFileSink(std::unique_ptr<ByteSink> replacement, std::unique_ptr<ByteSource> old);

  void write(std::string_view bytes) override;
  // Commits the replacement unless every byte matched the old file's, to its end.
  void commit() override;

  // After commit: whether the old file was kept because nothing changed.
  bool keptOld() const { return keptOld_; }

 private:
  // Whether the old file's next bytes are `bytes`.
  bool oldContinuesWith(std::string_view bytes);

  std::unique_ptr<ByteSink> replacement_;
  std::unique_ptr<ByteSource> old_;  // null once a byte differs
  std::string oldBytes_;
  bool keptOld_ = false;
};

}  // namespace quillora
