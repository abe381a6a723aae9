/*
 * Answers the platform's questions about folders on a POSIX system: whether a path exists or may
 * be written into, where the user's home is, and how to create a chain of folders. PosixFolders
 * implements Folders on top of stat, opendir/readdir and getcwd. Its status and list report
 * failures as a reason in their result, while folder creation throws FileError through failFolder.
 * createFolders uses createPosixFolders with the Shared mode.
 */
#include "platform/PosixFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/Files.h"
#include "platform/PosixFiles.h"

namespace quillora {

bool posixPathExists(const std::string& path) {
  struct stat info;
  return !path.empty() && !holdsNul(path) && ::stat(path.c_str(), &info) == 0;
}

bool isSystemProgramFolder(const std::string& folder) {
  for (std::string_view root : {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
    if (folder == root) return true;
    // The byte after the root must be a slash, so "/usr/local" matches "/usr" but "/usrdata" does
    // not.
    if (folder.size() > root.size() && folder.starts_with(root) && folder[root.size()] == '/') {
      return true;
    }
  }
  return false;
}

bool posixFolderWritable(const std::string& folder) {
  if (folder.empty() || isSystemProgramFolder(folder)) return false;
  struct stat info;
  // stat follows links, so a link that leads to a folder counts as a folder.
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return ::access(folder.c_str(), W_OK) == 0;
}

std::string environmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? std::string() : std::string(value);
}

std::string userHomeFolder() {
  std::string home = environmentValue("HOME");
  if (!home.empty()) return home;
  const struct passwd* entry = ::getpwuid(::getuid());
  if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return {};
}

namespace {

[[noreturn]] void failFolder(const std::string& folder, const std::string& reason) {
  throw FileError("cannot create folder " + quotedPath(folder) + ": " + reason);
}
[[noreturn]] void failFolder(const std::string& folder, int error) {
  failFolder(folder, systemReason(error));
}

bool isFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void createPosixFolders(const std::string& folder, FolderMode mode) {
  // Shared asks for 0777 and leaves the trimming to the umask.
  const mode_t bits = mode == FolderMode::Private ? 0700 : 0777;
  if (folder.empty()) failFolder(folder, ENOENT);
  if (holdsNul(folder)) failFolder(folder, kNulInPath);
  // An existing folder returns at once, without any mkdir.
  if (isFolder(folder)) return;
  // Make each missing folder from the top down.
  std::string::size_type end = 0;
  while (end != std::string::npos) {
    // Searching from end + 1 skips a leading slash. For "/a/b", end becomes 2 and part is "/a";
    // then end becomes npos and part is the whole path, which ends the loop.
    end = folder.find('/', end + 1);
    const std::string part = folder.substr(0, end);
    if (part.empty() || part.back() == '/') continue;  // "/" itself, or "//"
    // A folder made by another process between the check and mkdir gives EEXIST, which is handled
    // below.
    if (isFolder(part) || ::mkdir(part.c_str(), bits) == 0) continue;
    const int error = errno;
    if (error == EEXIST) {
      // EEXIST on a part that is not a folder means a file stands where a folder is needed.
      if (!isFolder(part)) failFolder(part, ENOTDIR);
      continue;
    }
    failFolder(part, error);
  }
}

PathStatus PosixFolders::status(const std::string& path) {
  if (holdsNul(path)) return {PathKind::Missing, 0, kNulInPath};
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return {PathKind::Missing, 0, systemReason(errno)};
  // Device and inode identify the file whatever path reached it.
  const FileId id{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  if (S_ISDIR(info.st_mode)) return {PathKind::Folder, 0, {}, id};
  if (S_ISREG(info.st_mode)) {
    return {PathKind::File, static_cast<std::uint64_t>(info.st_size), {}, id};
  }
  // FIFOs, devices and sockets land here; only regular files report a size.
  return {PathKind::Other, 0, {}, id};
}

FolderListing PosixFolders::list(const std::string& folder) {
  FolderListing listing;
  if (holdsNul(folder)) {
    listing.problem = kNulInPath;
    return listing;
  }
  // The deleter closes the stream on every return below.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) {
    listing.problem = systemReason(errno);
    return listing;
  }
  // The folder that is read, whatever its path leads to by now.
  if (struct stat info; ::fstat(::dirfd(dir.get()), &info) == 0) {
    listing.id =
        FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  }
  for (;;) {
    // readdir returns null both at the end and on an error, so only a changed errno marks an
    // error. Entries read before it stay in the listing.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) listing.problem = systemReason(errno);
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool folderEntry = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      // A link is what it leads to; some file systems do not tell the type at all.
      struct stat info;
      // Flags 0 follow the link. A broken link, or a failed stat, counts as not a folder.
      folderEntry =
          ::fstatat(::dirfd(dir.get()), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    listing.entries.push_back({std::string(name), folderEntry});
  }
  return listing;
}

void PosixFolders::createFolders(const std::string& folder) {
  createPosixFolders(folder, FolderMode::Shared);
}

std::string PosixFolders::absolute(const std::string& path) {
  if (path.empty() || path.starts_with('/')) return path;
  // The buffer that getcwd allocates is released with std::free.
  const std::unique_ptr<char, void (*)(void*)> working(::getcwd(nullptr, 0), std::free);
  // A working folder that was deleted has no path to give.
  if (!working) return path;
  std::string result = working.get();
  // A working folder of "/" already ends in a slash, so "a" becomes "/a", not "//a".
  if (!result.ends_with('/')) result.push_back('/');
  return result.append(path);
}

}  // namespace quillora
