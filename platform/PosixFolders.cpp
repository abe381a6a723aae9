#include "platform/PosixFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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
    if (folder.size() > root.size() && folder.starts_with(root) && folder[root.size()] == '/') {
      return true;
    }
  }
  return false;
}

bool posixFolderWritable(const std::string& folder) {
  if (folder.empty() || isSystemProgramFolder(folder)) return false;
  struct stat info;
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

void createPosixFolders(const std::string& folder) {
  if (folder.empty()) failFolder(folder, ENOENT);
  if (holdsNul(folder)) failFolder(folder, kNulInPath);
  if (isFolder(folder)) return;
  // Make each missing folder from the top down.
  std::string::size_type end = 0;
  while (end != std::string::npos) {
    end = folder.find('/', end + 1);
    const std::string part = folder.substr(0, end);
    if (part.empty() || part.back() == '/') continue;  // "/" itself, or "//"
    if (isFolder(part) || ::mkdir(part.c_str(), 0700) == 0) continue;
    const int error = errno;
    if (error == EEXIST) {
      if (!isFolder(part)) failFolder(part, ENOTDIR);
      continue;
    }
    failFolder(part, error);
  }
}

}  // namespace quillora
