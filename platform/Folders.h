// What a run over folders asks the file system beyond reading and replacing
// files: what a path names, what a folder holds, where a path lies from the
// root, and folders for pages to go into.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PathText.h"

namespace quillora {

enum class PathKind { Missing, Folder, File, Other };

// What a file or folder is, however many paths lead to it: its device and
// inode.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileId&) const = default;
};

struct PathStatus {
  PathKind kind = PathKind::Missing;
  std::uint64_t size = 0;      // of a File
  std::string reason;          // why it is Missing, in the system's words
  std::optional<FileId> id{};  // of what the path leads to, when the system tells
};

struct FolderEntry {
  std::string name;
  bool isFolder = false;  // a link counts as what it leads to
};

struct FolderListing {
  std::vector<FolderEntry> entries;  // in the system's order, without "." and ".."
  // The system's reason when the folder could not be read, or not to its end
  // (`entries` then holds what was read before); empty when all was read.
  std::string problem;
  // The folder that was read, when the system tells.
  std::optional<FileId> id{};
};

class Folders {
 public:
  virtual ~Folders() = default;

  // What `path` names, following links: a File is a regular file; a FIFO, a
  // device or a socket is Other. A path that cannot be looked at is Missing.
  virtual PathStatus status(const std::string& path) = 0;

  // The entries of `folder`.
  virtual FolderListing list(const std::string& folder) = 0;

  // Creates `folder` and each missing folder above it, as `mkdir -p` does:
  // the user's umask decides their mode. Throws FileError with the reason.
  virtual void createFolders(const std::string& folder) = 0;

  // `path` from the root: as it is when it starts with "/", else in the
  // working folder. An empty path, or any when the working folder cannot be
  // told, is given back as it is.
  virtual std::string absolute(const std::string& path) = 0;
};

inline bool isFolder(Folders& folders, const std::string& path) {
  return folders.status(path).kind == PathKind::Folder;
}

inline bool exists(Folders& folders, const std::string& path) {
  return folders.status(path).kind != PathKind::Missing;
}

// The one form of a path that two ways of writing it share, so they can be
// compared: absolute and lexically normal.
inline std::string normalPath(Folders& folders, const std::string& path) {
  return lexicallyNormal(folders.absolute(path));
}

}  // namespace quillora
