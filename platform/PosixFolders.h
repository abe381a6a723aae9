// Folders and the user's environment on a POSIX system: the real answers
// behind the Platform operations that choose where the settings file lives,
// and behind the Folders that brisko's runs over folders look through.
#pragma once

#include <string>

#include "platform/Folders.h"

namespace quillora {

// Whether `path` exists (stat succeeds); a path holding a NUL byte names nothing.
bool posixPathExists(const std::string& path);

// Whether `folder` is one of the system's program folders: /usr or a folder
// under it, /bin, /sbin, /lib and the like. Package managers own them.
bool isSystemProgramFolder(const std::string& folder);

// Whether `folder` is a folder the user may write into (access W_OK) that is
// no system program folder. Root may write anywhere, so access() alone would
// let an installed copy run by root keep its settings in /usr/bin.
bool posixFolderWritable(const std::string& folder);

// The value of an environment variable; empty when it is unset.
std::string environmentValue(const std::string& name);

// HOME when it is set and not empty, else the home folder of the user
// database's entry for the real user id; empty when neither says.
std::string userHomeFolder();

// The mode of the folders that createPosixFolders makes.
enum class FolderMode {
  Private,  // 0700, as the XDG base directory rules ask of the settings' folder
  Shared,   // what the umask allows, as `mkdir -p` makes them: pages for others to read
};

// Creates `folder` and each missing folder above it with `mode`. Throws
// FileError naming the folder that could not be made, with the system's reason.
void createPosixFolders(const std::string& folder, FolderMode mode = FolderMode::Private);

// The real file system.
class PosixFolders : public Folders {
 public:
  PathStatus status(const std::string& path) override;
  FolderListing list(const std::string& folder) override;
  void createFolders(const std::string& folder) override;
  std::string absolute(const std::string& path) override;
};

}  // namespace quillora
