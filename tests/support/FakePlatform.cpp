/*
 * Routes file opening through the real POSIX implementations and wraps the results in the test's
 * configured faults, matched by the path as passed in. Existence checks and folder creation go
 * straight to the real file system.
 */
#include "support/FakePlatform.h"

#include "platform/PosixFiles.h"
#include "platform/PosixFolders.h"
#include "platform/PosixReplacement.h"

namespace quillora::testing {

std::unique_ptr<ByteSource> FakePlatform::openForReading(const std::string& path) {
  // This path is the one compared against FileFaults::onlyPath, so a path-limited fault hits only
  // when the file is opened with the same spelling.
  return faults.apply(openPosixSource(path), path);
}

std::unique_ptr<ByteSink> FakePlatform::openForReplacing(const std::string& path,
                                                         Durability durability,
                                                         const LinkRule& links) {
  // Only Durability::Synced asks the replacement to sync on commit.
  return faults.apply(openPosixReplacement(
                          path, {.syncOnCommit = durability == Durability::Synced, .links = links}),
                      path);
}

bool FakePlatform::fileExists(const std::string& path) { return posixPathExists(path); }

std::string FakePlatform::environment(const std::string& name) {
  auto found = environmentValues.find(name);
  // An absent variable and an empty one both answer with an empty string.
  return found == environmentValues.end() ? std::string() : found->second;
}

void FakePlatform::createFolders(const std::string& path) { createPosixFolders(path); }

}  // namespace quillora::testing
