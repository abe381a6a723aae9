#include "platform/PosixReplacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PosixFiles.h"
#include "platform/ReplacementTarget.h"
#include "platform/StaleTemporaryFiles.h"
#include "platform/TemporaryName.h"

namespace quillora {

namespace {

// How often a clash with an existing name is met with a fresh random name.
constexpr int kNameAttempts = 100;

// linkat() reaches a file without a name through /proc; without /proc only a
// privileged process could (AT_EMPTY_PATH).
std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Takes the lock that tells sweeps the file is in use (see StaleTemporaryFiles.h).
// A file system without locks leaves the file unlocked, and sweeps leave it alone.
void holdAsLive(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace

PosixReplacement::PosixReplacement(const std::string& path, const ReplacementOptions& options)
    : path_(path), sync_(options.syncOnCommit) {
  ReplacementTarget target =
      findReplacementTarget(path, options.links, options.runningUser.value_or(::geteuid()));
  folder_ = std::move(target.folder);
  name_ = std::move(target.name);
  replaced_ = target.existing;
  if (options.afterDecision) options.afterDecision();
  // A new file gets what the umask (and the folder's default ACL) allow; a
  // replaced one its old mode, once it is whole.
  const mode_t mode = replaced_ ? 0600 : 0666;
  if (options.sweeps) {
    options.sweeps->removeStale(folder_.get(), name_);
  } else {
    removeStaleTemporaryFiles(folder_.get(), name_);
  }
  if (options.temporary == TemporaryFile::Named || !createUnnamed(mode)) createNamed(mode);
  if (replaced_) keepOwnerAndMode(*replaced_);
}

PosixReplacement::~PosixReplacement() {
  if (!temporary_.empty()) ::unlinkat(folder_.get(), temporary_.c_str(), 0);
}

bool PosixReplacement::createUnnamed(mode_t mode) {
#ifdef O_TMPFILE
  Descriptor file(::openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (file.get() < 0) {
    // How kernels and file systems without unnamed files answer.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    fail("cannot create", errno);
  }
  struct stat reachable;
  if (::stat(procPath(file.get()).c_str(), &reachable) != 0) return false;
  holdAsLive(file.get());
  file_.adopt(file.release());
  return true;
#else
  (void)mode;
  return false;
#endif
}

void PosixReplacement::createNamed(mode_t mode) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = temporaryName(name_);
    Descriptor file(::openat(folder_.get(), name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file.get() < 0) {
      if (errno == EEXIST) continue;
      fail("cannot create", errno);
    }
    temporary_ = name;
    removal_.emplace(folder_.get(), temporary_);
    holdAsLive(file.get());
    // A sweep that opened the new file before the lock has removed it.
    struct stat info;
    if (::fstat(file.get(), &info) == 0 && info.st_nlink == 0) {
      removal_.reset();
      temporary_.clear();
      continue;
    }
    file_.adopt(file.release());
    return;
  }
  fail("cannot create", EEXIST);
}

void PosixReplacement::giveName(int file) {
  const std::string source = procPath(file);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = temporaryName(name_);
    if (::linkat(AT_FDCWD, source.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary_ = name;
      removal_.emplace(folder_.get(), temporary_);
      return;
    }
    if (errno != EEXIST) fail("cannot replace", errno);
  }
  fail("cannot replace", EEXIST);
}

void PosixReplacement::keepOwnerAndMode(const struct stat& old) {
  struct stat made;
  if (::fstat(file_.get(), &made) == 0 &&
      (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
    // Root (a cron job, say) gives the page back to its owner; another user
    // may at least keep the group, when a member of it.
    if (::fchown(file_.get(), old.st_uid, old.st_gid) != 0) {
      (void)::fchown(file_.get(), static_cast<uid_t>(-1), old.st_gid);
    }
  }
  // After fchown, which clears the set-user and set-group bits.
  ::fchmod(file_.get(), old.st_mode & 07777);
}

std::unique_ptr<ByteSource> PosixReplacement::openReplaced() const {
  if (!replaced_) return nullptr;
  // O_NONBLOCK: whatever took the name since must not stop the run.
  Descriptor file(::openat(folder_.get(), name_.c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info;
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || info.st_dev != replaced_->st_dev ||
      info.st_ino != replaced_->st_ino) {
    return nullptr;
  }
  ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
  return posixSource(file.release(), path_);
}

void PosixReplacement::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(file_.get(), bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      fail("cannot write", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void PosixReplacement::commit() {
  if (sync_ && ::fsync(file_.get()) != 0) fail("cannot write", errno);
  // A second descriptor keeps the lock, and a file without a name, past the
  // close that reports late write errors (NFS does so).
  Descriptor keep(::fcntl(file_.get(), F_DUPFD_CLOEXEC, 0));
  if (keep.get() < 0) fail("cannot write", errno);
  if (file_.close() != 0) fail("cannot write", errno);
  if (temporary_.empty()) giveName(keep.get());
  if (::renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str()) != 0) {
    fail("cannot replace", errno);
  }
  temporary_.clear();
  removal_.reset();
}

void PosixReplacement::fail(const char* what, int error) const { fail(what, systemReason(error)); }

void PosixReplacement::fail(const char* what, const std::string& reason) const {
  throw FileError(std::string(what) + " " + quotedPath(path_) + ": " + reason);
}

std::unique_ptr<PosixReplacement> openPosixReplacement(const std::string& path,
                                                       const ReplacementOptions& options) {
  if (path.empty()) throw FileError("cannot create \"\": " + systemReason(ENOENT));
  if (holdsNul(path)) throw FileError("cannot create " + quotedPath(path) + ": " + kNulInPath);
  return std::make_unique<PosixReplacement>(path, options);
}

}  // namespace quillora
