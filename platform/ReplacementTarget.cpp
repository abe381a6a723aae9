#include "platform/ReplacementTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

#include "platform/Files.h"
#include "platform/PathText.h"
#include "platform/PosixFiles.h"

namespace quillora {

namespace {

// As many links as the kernel follows in one path (MAXSYMLINKS).
constexpr int kMostLinks = 40;

// A folder is only ever a base for names: O_PATH needs no right to read it.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// An entry opened as itself: a link is not followed but opened, so its owner
// and its text come from the one link that was looked at.
constexpr int kEntryFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

constexpr const char* kProgramNamedLink =
    "it is a symbolic link, and a file that the program names is never written through one";
constexpr const char* kOtherUsersLink =
    "it is a symbolic link that belongs to neither the user running the program nor the owner "
    "of its folder";

// The parts of a link's text between its slashes, "." and empty ones left out.
std::deque<std::string> partsOf(const std::string& text) {
  std::deque<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t slash = std::min(text.find('/', start), text.size());
    std::string part = text.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = slash + 1;
  }
  return parts;
}

class TargetSearch {
 public:
  TargetSearch(const std::string& path, const LinkRule& links, uid_t user)
      : path_(path), links_(links), user_(user) {}

  ReplacementTarget find();

 private:
  // The text of the link open as `link` in `folder`, once the rule lets it be followed.
  std::string follow(int folder, int link, const struct stat& info);
  // Opens the folders that `text` (a link's) names from `folder`, following
  // the links the rule allows; `text`'s last part is left in `name`.
  Descriptor enterFoldersOf(Descriptor folder, const std::string& text, std::string& name);
  [[noreturn]] void fail(const char* what, const std::string& reason) const;
  [[noreturn]] void fail(const char* what, int error) const { fail(what, systemReason(error)); }
  // A link followed to `shown` (a name or a link's text) that cannot be written.
  [[noreturn]] void failLinked(const std::string& shown, const std::string& why) const {
    fail("cannot write", "it is a symbolic link to " + quotedPath(shown) + ", which " + why);
  }

  const std::string& path_;
  const LinkRule& links_;
  uid_t user_;
  int followed_ = 0;
  std::string text_;  // of the last link followed, for the reason when it leads nowhere
};

ReplacementTarget TargetSearch::find() {
  const auto slash = path_.rfind('/');
  const std::string folderText = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
  ReplacementTarget target;
  target.name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  target.folder.adopt(::open(folderText.c_str(), kFolderFlags));
  if (target.folder.get() < 0) fail("cannot create", errno);
  for (;;) {
    if (target.name.empty()) fail("cannot write", EISDIR);
    const Descriptor entry(::openat(target.folder.get(), target.name.c_str(), kEntryFlags));
    if (entry.get() < 0) {
      const int error = errno;
      if (followed_ == 0) {
        if (error == ENOENT) return target;  // a new file
        fail("cannot create", error);
      }
      if (error == ENOENT) failLinked(text_, "does not exist");
      fail("cannot write", error);
    }
    struct stat info;
    if (::fstat(entry.get(), &info) != 0) fail("cannot write", errno);
    if (S_ISLNK(info.st_mode)) {
      const std::string text = follow(target.folder.get(), entry.get(), info);
      target.folder = enterFoldersOf(std::move(target.folder), text, target.name);
      continue;
    }
    if (S_ISDIR(info.st_mode)) fail("cannot write", EISDIR);
    // A FIFO or a device would be swapped for a regular file by the rename.
    if (!S_ISREG(info.st_mode)) fail("cannot write", kNotRegular);
    if (followed_ > 0 && !(links_.kind.fits && links_.kind.fits(target.name))) {
      failLinked(target.name, std::string(links_.kind.unfit));
    }
    target.existing = info;
    return target;
  }
}

std::string TargetSearch::follow(int folder, int link, const struct stat& info) {
  if (links_.namedBy == NamedBy::Program) fail("cannot write", kProgramNamedLink);
  // The kernel's protected_symlinks rule, wherever the link is: a link
  // planted by another user in a folder the user may write is not followed.
  struct stat folderInfo;
  if (::fstat(folder, &folderInfo) != 0) fail("cannot write", errno);
  if (info.st_uid != user_ && info.st_uid != folderInfo.st_uid)
    fail("cannot write", kOtherUsersLink);
  if (++followed_ > kMostLinks) fail("cannot write", ELOOP);
  std::vector<char> text(PATH_MAX);
  // An empty name reads the link that `link` is open on itself.
  const ssize_t length = ::readlinkat(link, "", text.data(), text.size());
  if (length < 0) fail("cannot write", errno);
  if (static_cast<std::size_t>(length) == text.size()) fail("cannot write", ENAMETOOLONG);
  text_.assign(text.data(), static_cast<std::size_t>(length));
  if (text_.empty()) failLinked(text_, "does not exist");
  return text_;
}

Descriptor TargetSearch::enterFoldersOf(Descriptor folder, const std::string& text,
                                        std::string& name) {
  if (text.starts_with('/')) {
    folder.adopt(::open("/", kFolderFlags));
    if (folder.get() < 0) fail("cannot write", errno);
  }
  std::deque<std::string> parts = partsOf(text);
  // "dir/" names a folder, which cannot be replaced (an empty name says so).
  const bool endsInFolder = text.ends_with('/') || text.ends_with("/.") || text == ".";
  name = endsInFolder || parts.empty() ? std::string() : parts.back();
  if (!endsInFolder && !parts.empty()) parts.pop_back();
  while (!parts.empty()) {
    const std::string part = std::move(parts.front());
    parts.pop_front();
    Descriptor entry(::openat(folder.get(), part.c_str(), kEntryFlags));
    if (entry.get() < 0) {
      if (errno == ENOENT) failLinked(text_, "does not exist");
      fail("cannot write", errno);
    }
    struct stat info;
    if (::fstat(entry.get(), &info) != 0) fail("cannot write", errno);
    if (S_ISDIR(info.st_mode)) {
      folder = std::move(entry);
    } else if (S_ISLNK(info.st_mode)) {
      // A link among the folders: its own parts come before the rest.
      const std::string inner = follow(folder.get(), entry.get(), info);
      if (inner.starts_with('/')) {
        folder.adopt(::open("/", kFolderFlags));
        if (folder.get() < 0) fail("cannot write", errno);
      }
      std::deque<std::string> innerParts = partsOf(inner);
      parts.insert(parts.begin(), innerParts.begin(), innerParts.end());
    } else {
      fail("cannot write", ENOTDIR);
    }
  }
  return folder;
}

void TargetSearch::fail(const char* what, const std::string& reason) const {
  throw FileError(std::string(what) + " " + quotedPath(path_) + ": " + reason);
}

}  // namespace

ReplacementTarget findReplacementTarget(const std::string& path, const LinkRule& links,
                                        uid_t user) {
  return TargetSearch(path, links, user).find();
}

}  // namespace quillora
