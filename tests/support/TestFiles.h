// Temporary folders and whole-file helpers for tests that touch the disk.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace quillora::testing {

// A fresh folder under the system's temporary folder, removed with all its
// content when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string operator/(const std::string& name) const { return file(name); }
  // Names of the entries in the folder, sorted.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// Every entry of a folder (not recursive) with the bytes of the regular
// files and the targets of the links: equal snapshots mean nothing changed,
// nothing was added and nothing was left behind.
inline std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      entries[name] = "link -> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      entries[name] = "file: " + readFile(entry.path().string());
    } else if (entry.is_directory()) {
      entries[name] = "folder";
    } else {
      entries[name] = "other";
    }
  }
  return entries;
}

// Open file descriptors of this process.
inline int openDescriptors() {
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(dir);
  return count - 1;  // the listing's own descriptor
}

// Resident memory figures of /proc/self/status, in kB; -1 when unknown.
inline long statusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0)
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

// Measures how far the resident memory rises above where it stood at the
// start: the peak (VmHWM) is reset so that earlier work does not count.
class PeakMemory {
 public:
  PeakMemory() {
    int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      resettable_ = ::write(fd, "5", 1) == 1;
      ::close(fd);
    }
    startKb_ = statusKb("VmRSS");
  }
  bool available() const { return resettable_ && startKb_ >= 0; }
  // Growth of the peak over the start, in MiB.
  double growthMiB() const { return static_cast<double>(statusKb("VmHWM") - startKb_) / 1024.0; }

 private:
  bool resettable_ = false;
  long startKb_ = -1;
};

// True in a build with AddressSanitizer, whose shadow memory and quarantine
// make resident memory figures meaningless.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// Folder of real-world playlists, or empty when it is not there.
std::string corpusFolder();

}  // namespace quillora::testing
