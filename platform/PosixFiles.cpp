#include "platform/PosixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <type_traits>
#include <vector>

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

std::string quotedPath(std::string_view path) {
  std::string text = "\"";
  for (char c : path) {
    if (c == '\0') {
      text += "\\0";
    } else {
      text += c;
    }
  }
  return text + "\"";
}

namespace {

std::string quoted(const std::string& path) { return quotedPath(path); }

// Why a FIFO, a device or a socket is refused: it may never end (or, for a
// FIFO without a writer, never start), so it is no playlist, settings file
// or page.
constexpr const char* kNotRegular = "not a regular file";

// Owns a file descriptor and closes it on every path.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  // Closes now and reports the result, for callers that must know it.
  int close() {
    int result = fd_ < 0 ? 0 : ::close(fd_);
    fd_ = -1;
    return result;
  }
  void adopt(int fd) {
    reset();
    fd_ = fd;
  }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class PosixSource : public ByteSource {
 public:
  PosixSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  std::size_t read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t count = ::read(fd_.get(), buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno == EINTR) continue;
      throw FileError("cannot read " + quoted(path_) + ": " + systemReason(errno));
    }
  }

 private:
  Descriptor fd_;
  std::string path_;
};

// Resolves a chain of symbolic links so that the link's target is replaced,
// not the link. A path that is no link, or a link that leads nowhere yet,
// gives the path to create.
std::string replacementTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::vector<char> target(PATH_MAX + 1);
    ssize_t length = ::readlink(current.c_str(), target.data(), target.size() - 1);
    if (length < 0) return current;
    std::string next(target.data(), static_cast<std::size_t>(length));
    if (!next.empty() && next.front() != '/') {
      auto slash = current.rfind('/');
      if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    }
    current = next;
  }
  throw FileError("cannot write " + quoted(path) + ": " + systemReason(ELOOP));
}

class PosixReplacement : public ByteSink {
 public:
  PosixReplacement(const std::string& path, bool syncOnCommit)
      : path_(path), target_(replacementTarget(path)), sync_(syncOnCommit) {
    struct stat info;
    mode_t mode = 0666;
    bool exists = ::stat(target_.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) fail("cannot write", EISDIR);
    // A FIFO or a device would be swapped for a regular file by the rename.
    if (exists && !S_ISREG(info.st_mode)) fail("cannot write", kNotRegular);
    auto slash = target_.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    if (name.empty()) fail("cannot write", EISDIR);
    // The temporary name adds 8 bytes to the file's: keep it within NAME_MAX.
    std::string pattern = folder + "." + name.substr(0, 200) + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    fd_.adopt(::mkstemp(buffer.data()));
    if (fd_.get() < 0) fail("cannot create", errno);
    temp_.assign(buffer.data());
    // mkstemp makes the file private; give it the mode the page would get.
    if (exists) {
      mode = info.st_mode & 07777;
    } else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode &= ~mask;
    }
    ::fchmod(fd_.get(), mode);
  }

  ~PosixReplacement() override {
    if (!temp_.empty()) {
      fd_.reset();
      ::unlink(temp_.c_str());
    }
  }

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t count = ::write(fd_.get(), bytes.data(), bytes.size());
      if (count < 0) {
        if (errno == EINTR) continue;
        fail("cannot write", errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  void commit() override {
    if (sync_ && ::fsync(fd_.get()) != 0) fail("cannot write", errno);
    if (fd_.close() != 0) fail("cannot write", errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail("cannot replace", errno);
    temp_.clear();
  }

 private:
  [[noreturn]] void fail(const char* what, int error) { fail(what, systemReason(error)); }
  [[noreturn]] void fail(const char* what, const std::string& reason) {
    throw FileError(std::string(what) + " " + quoted(path_) + ": " + reason);
  }

  Descriptor fd_;
  std::string path_;
  std::string target_;
  std::string temp_;
  bool sync_;
};

[[noreturn]] void failOpen(const std::string& path, const std::string& reason) {
  throw FileError("cannot open " + quoted(path) + ": " + reason);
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

std::unique_ptr<ByteSink> openPosixReplacement(const std::string& path, bool syncOnCommit) {
  if (path.empty()) throw FileError("cannot create \"\": " + systemReason(ENOENT));
  if (holdsNul(path)) throw FileError("cannot create " + quoted(path) + ": " + kNulInPath);
  return std::make_unique<PosixReplacement>(path, syncOnCommit);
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
