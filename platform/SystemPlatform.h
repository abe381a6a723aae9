// The real machine: POSIX files, folders and environment.
#pragma once

#include "platform/Platform.h"
#include "platform/PosixReplacement.h"
#include "platform/StaleTemporaryFiles.h"

namespace quillora {

class SystemPlatform : public Platform {
 public:
  std::string programFolder() override;
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override;
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path, Durability durability,
                                             const LinkRule& links) override;
  bool fileExists(const std::string& path) override;
  bool folderWritable(const std::string& folder) override;
  std::string environment(const std::string& name) override;
  std::string homeFolder() override;
  void createFolders(const std::string& folder) override;

 protected:
  // The replacement behind openForReplacing, which can also read the file it replaces.
  std::unique_ptr<PosixReplacement> startReplacing(const std::string& path, Durability durability,
                                                   const LinkRule& links);

 private:
  // Each folder is read for stale temporary files once per process.
  TemporaryFileSweeps sweeps_;
};

}  // namespace quillora
