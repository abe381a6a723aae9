// Folders whose tree lives in memory, for driving brisko's runs over folders
// into what a real disk does not do on demand: a folder that cannot be read
// (the tests may run as root, so permissions prove nothing), a listing that
// breaks off, a path that cannot be looked at, a working folder with no path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Folders.h"

namespace quillora::testing {

class MemoryFolders : public Folders {
 public:
  // Adds a file, and each folder above it.
  void addFile(const std::string& path, std::uint64_t size = 0);
  // Adds a folder, and each folder above it.
  void addFolder(const std::string& path);

  PathStatus status(const std::string& path) override;
  // The entries in reverse order of their names: the system's order is none
  // in particular, and callers must not rely on one.
  FolderListing list(const std::string& folder) override;
  void createFolders(const std::string& folder) override;
  std::string absolute(const std::string& path) override;

  // The working folder; empty when it has no path, as when it was deleted.
  std::string workingFolder = "/work";
  // Paths that cannot be looked at, with the reason: Missing.
  std::map<std::string, std::string> unreachable;
  // Folders whose listing breaks off after `after` entries, with `reason`.
  struct BrokenListing {
    std::size_t after = 0;
    std::string reason;
  };
  std::map<std::string, BrokenListing> brokenListings;
  // Folders created, as asked.
  std::vector<std::string> created;

 private:
  // A path as one key, however it is written: absolute, normal, without a trailing "/".
  std::string keyOf(const std::string& path);

  std::map<std::string, PathStatus> paths_;
};

}  // namespace quillora::testing
