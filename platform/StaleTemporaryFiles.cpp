/*
 * Finds temporary files that killed runs left in a folder (given as an open descriptor) and
 * unlinks each one it can lock exclusively without waiting. temporaryFilesIn lists the folder's
 * entries through a name test. removeIfStale opens, locks and rechecks one entry before unlinking
 * it. removeStaleTemporaryFiles reads the folder again on every call. TemporaryFileSweeps reads
 * each folder once, keyed by device and inode, and serves later calls from that saved list.
 */
#include "platform/StaleTemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Descriptor.h"
#include "platform/TemporaryName.h"

namespace quillora {

namespace {

template <typename Wanted>
std::vector<std::string> temporaryFilesIn(int folder, Wanted wanted) {
  std::vector<std::string> found;
  // Opening "." anew gives fdopendir a descriptor of its own, so closedir at the end closes that
  // one and never the caller's `folder`.
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return found;
  std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(listing), &::closedir);
  // fdopendir took no ownership when it failed, so the descriptor must be closed by hand here.
  if (!entries) {
    ::close(listing);
    return found;
  }
  while (const dirent* entry = ::readdir(entries.get())) {
    if (wanted(entry->d_name)) found.emplace_back(entry->d_name);
  }
  return found;
}

void removeIfStale(int folder, const std::string& name) {
  // O_NONBLOCK: a FIFO of that name must not stop the run (it is no regular file).
  Descriptor file(
      ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened;
  // O_NOFOLLOW makes the open fail on a symbolic link, and the S_ISREG test skips FIFOs, folders
  // and devices, so only regular files go on.
  if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return;
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return;  // a live run's
  // Still the file that was locked, under the same name.
  struct stat named;
  // The name may have been renamed over between the listing and the lock. Matching device and
  // inode makes sure the name unlinked still points at the file locked here.
  if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
    return;
  }
  ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace

void removeStaleTemporaryFiles(int folder, std::string_view name) {
  const auto ofName = [name](std::string_view entry) { return isTemporaryNameFor(entry, name); };
  for (const std::string& found : temporaryFilesIn(folder, ofName)) removeIfStale(folder, found);
}

void TemporaryFileSweeps::removeStale(int folder, std::string_view name) {
  struct stat info;
  if (::fstat(folder, &info) != 0) return;
  // The key is device and inode, so one folder reached through different descriptors shares a
  // single listing.
  auto [place, first] = found_.try_emplace({info.st_dev, info.st_ino});
  if (first) place->second = temporaryFilesIn(folder, isTemporaryName);
  std::vector<std::string>& names = place->second;
  for (auto it = names.begin(); it != names.end();) {
    if (isTemporaryNameFor(*it, name)) {
      removeIfStale(folder, *it);
      // Each name is dropped once tried, whether or not it was removed, so a later call for the
      // same file never tries it again.
      it = names.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace quillora
