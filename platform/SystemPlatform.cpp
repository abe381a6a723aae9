/*
 * Backs the Platform interface with POSIX calls: each method hands its arguments to a function
 * from PosixFiles or PosixFolders. The only state is sweeps_, and every replacement started here
 * is given a pointer to it.
 */
#include "platform/SystemPlatform.h"

#include "platform/PosixFiles.h"
#include "platform/PosixFolders.h"

namespace quillora {

std::string SystemPlatform::programFolder() { return executableFolder(); }

std::unique_ptr<ByteSource> SystemPlatform::openForReading(const std::string& path) {
  return openPosixSource(path);
}

std::unique_ptr<ByteSink> SystemPlatform::openForReplacing(const std::string& path,
                                                           Durability durability,
                                                           const LinkRule& links) {
  // Returns the PosixReplacement as a plain ByteSink. startReplacing stays protected for
  // subclasses that need the full type.
  return startReplacing(path, durability, links);
}

std::unique_ptr<PosixReplacement> SystemPlatform::startReplacing(const std::string& path,
                                                                 Durability durability,
                                                                 const LinkRule& links) {
  // Only Durability::Synced asks for a sync on commit. Each replacement gets &sweeps_, so a
  // replacement that keeps that pointer must not outlive this SystemPlatform.
  return openPosixReplacement(path, {.syncOnCommit = durability == Durability::Synced,
                                     .temporary = TemporaryFile::Unnamed,
                                     .sweeps = &sweeps_,
                                     .links = links});
}

bool SystemPlatform::fileExists(const std::string& path) { return posixPathExists(path); }

bool SystemPlatform::folderWritable(const std::string& folder) {
  return posixFolderWritable(folder);
}

std::string SystemPlatform::environment(const std::string& name) { return environmentValue(name); }

std::string SystemPlatform::homeFolder() { return userHomeFolder(); }

void SystemPlatform::createFolders(const std::string& folder) { createPosixFolders(folder); }

}  // namespace quillora
