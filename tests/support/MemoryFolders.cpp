/*
 * Keeps an in-memory tree as a map from one key per path to its PathStatus; every method turns the
 * path it is given into that key with keyOf, which makes it absolute against workingFolder,
 * normalises it and trims trailing slashes. addFile and addFolder fill the map along with the
 * folders above each path. status and list answer from the map. They first consult the injected
 * `unreachable` and `brokenListings` maps under the path exactly as the caller wrote it, not under
 * its key. createFolders records each request before adding the folder.
 */
#include "support/MemoryFolders.h"

namespace quillora::testing {

std::string MemoryFolders::keyOf(const std::string& path) {
  std::string key = lexicallyNormal(absolute(path));
  while (key.size() > 1 && key.ends_with('/')) key.pop_back();
  return key;
}

void MemoryFolders::addFolder(const std::string& path) {
  std::string key = keyOf(path);
  // try_emplace leaves an existing entry alone and returns false, so the climb stops at the first
  // folder already known. It also stops at "/" or at a key without a slash, such as a relative key
  // when workingFolder is empty.
  while (paths_.try_emplace(key, PathStatus{PathKind::Folder, 0, {}}).second && key != "/" &&
         key.find('/') != std::string::npos) {
    key = folderOf(key);
  }
}

void MemoryFolders::addFile(const std::string& path, std::uint64_t size) {
  const std::string key = keyOf(path);
  addFolder(folderOf(key));
  // operator[] overwrites, so a file added where a folder was recorded replaces that folder's
  // entry.
  paths_[key] = {PathKind::File, size, {}};
}

PathStatus MemoryFolders::status(const std::string& path) {
  // This looks up the raw path, so "x" and "/work/x" are separate entries in `unreachable`.
  if (const auto found = unreachable.find(path); found != unreachable.end()) {
    return {PathKind::Missing, 0, found->second};
  }
  const auto found = paths_.find(keyOf(path));
  if (found == paths_.end()) return {PathKind::Missing, 0, "No such file or directory"};
  return found->second;
}

FolderListing MemoryFolders::list(const std::string& folder) {
  FolderListing listing;
  const std::string key = keyOf(folder);
  const auto self = paths_.find(key);
  if (self == paths_.end() || self->second.kind != PathKind::Folder) {
    listing.problem = self == paths_.end() ? "No such file or directory" : "Not a directory";
    return listing;
  }
  // After keyOf only "/" ends with a slash, so the root's prefix stays "/" rather than "//".
  const std::string prefix = key.ends_with('/') ? key : key + "/";
  // Walking the sorted map backwards yields names in descending order.
  for (auto at = paths_.rbegin(); at != paths_.rend(); ++at) {
    const std::string& path = at->first;
    if (!path.starts_with(prefix) || path.size() == prefix.size()) continue;
    const std::string name = path.substr(prefix.size());
    // This skips deeper descendants: with prefix "/work/", the path "/work/a/b" leaves the name
    // "a/b", which is dropped.
    if (name.find('/') != std::string::npos) continue;
    listing.entries.push_back({name, at->second.kind == PathKind::Folder});
  }
  if (const auto broken = brokenListings.find(folder); broken != brokenListings.end()) {
    // The listing is cut to `after` entries, and the problem is set even when fewer entries were
    // found.
    if (listing.entries.size() > broken->second.after) listing.entries.resize(broken->second.after);
    listing.problem = broken->second.reason;
  }
  return listing;
}

void MemoryFolders::createFolders(const std::string& folder) {
  created.push_back(folder);
  addFolder(folder);
}

std::string MemoryFolders::absolute(const std::string& path) {
  // Empty and absolute paths, and every path when there is no working folder, come back unchanged,
  // so their keys stay relative.
  if (path.empty() || path.starts_with('/') || workingFolder.empty()) return path;
  return workingFolder + "/" + path;
}

}  // namespace quillora::testing
