#include "platform/PosixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/Descriptor.h"

namespace quillora {

std::string systemReason(int error) {
  char text[256];
  // The GNU strerror_r returns its own pointer; the POSIX one fills `text`.
  auto result = strerror_r(error, text, sizeof text);
  if constexpr (std::is_same_v<decltype(result), char*>) {
    return result;
  } else {
    return result == 0 ? text : "error " + std::to_string(error);
  }
}

namespace {

class PosixSource : public ByteSource {
 public:
  PosixSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  std::size_t read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t count = ::read(fd_.get(), buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno == EINTR) continue;
      throw FileError("cannot read " + quotedPath(path_) + ": " + systemReason(errno));
    }
  }

 private:
  Descriptor fd_;
  std::string path_;
};

[[noreturn]] void failOpen(const std::string& path, const std::string& reason) {
  throw FileError("cannot open " + quotedPath(path) + ": " + reason);
}
[[noreturn]] void failOpen(const std::string& path, int error) {
  failOpen(path, systemReason(error));
}

}  // namespace

std::unique_ptr<ByteSource> openPosixSource(const std::string& path) {
  if (path.empty()) failOpen(path, ENOENT);
  if (holdsNul(path)) failOpen(path, kNulInPath);
  // O_NONBLOCK: opening a FIFO must not wait for a writer (it is refused below).
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) failOpen(path, errno);
  Descriptor guard(fd);
  struct stat info;
  if (::fstat(fd, &info) != 0) failOpen(path, errno);
  if (S_ISDIR(info.st_mode)) failOpen(path, EISDIR);
  if (!S_ISREG(info.st_mode)) failOpen(path, kNotRegular);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<PosixSource>(guard.release(), path);
}

std::unique_ptr<ByteSource> posixSource(int fd, std::string path) {
  return std::make_unique<PosixSource>(fd, std::move(path));
}

std::string executableFolder() {
  // The kernel cannot give a path longer than PATH_MAX (ENAMETOOLONG), nor
  // any without /proc (ENOENT); a full buffer may hold a cut path.
  std::vector<char> buffer(PATH_MAX + 1);
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  const int error = length < 0 ? errno : ENAMETOOLONG;
  const std::string path(buffer.data(), length < 0 ? 0 : static_cast<std::size_t>(length));
  const auto slash = path.rfind('/');
  if (length < 0 || path.size() == buffer.size() || slash == std::string::npos) {
    throw FileError("cannot read the program's own path: " + systemReason(error));
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace quillora
