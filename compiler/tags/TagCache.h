// What was read from music files, kept between runs in an SQLite database
// keyed by each file's path, size and time, so that an unchanged library is
// read from the cache. Several programs may use one cache at once: it is in
// WAL mode, waits a while for another's write, writes each batch in one
// transaction and reads each part of a batch in one. Trouble never fails a
// page: a damaged cache is set aside and begun anew, a busy, read-only or
// unusable one is skipped; each is worded once (takeWarning) and the files
// are read instead.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compiler/tags/MediaTags.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quillora {

// A file's entry in the cache: its tags, or that they cannot be read (so a
// file that is no music is not tried again until it changes).
struct CachedTags {
  std::optional<MediaTags> tags;
  bool operator==(const CachedTags&) const = default;
};

// One file asked about or told of in a batch.
struct CacheEntry {
  std::string path;
  FileStamp stamp;
  std::optional<CachedTags> cached;  // what the cache holds for this path and stamp
  bool fresh = false;                // `cached` was read from the file: to be kept
};

class TagCache {
 public:
  // Opens the cache file at `path`, making it and its folder when missing.
  // A batch may be looked up in `parts` at once (lookUpPart).
  explicit TagCache(std::string path, std::size_t parts = 1);
  ~TagCache();
  TagCache(const TagCache&) = delete;
  TagCache& operator=(const TagCache&) = delete;

  // Fills each entry's `cached` from what the cache holds for its path with
  // the same stamp; entries it does not hold, and entries without a path,
  // stay empty. A batch is looked up in parts, each on a connection of its
  // own, so that different parts may be looked up on different threads at
  // once, each in one transaction. Returns SQLite's result, which settle()
  // is given on the caller's thread once every part is done.
  int lookUpPart(std::span<CacheEntry> entries, std::size_t part);
  void settle(std::span<const int> codes);

  // Keeps the `cached` of each fresh entry for its path and stamp, in one
  // transaction.
  void store(std::span<const CacheEntry> entries);

  // What went wrong with the cache since the last call, worded for the
  // user, once per kind of trouble; nothing when all went well.
  std::optional<std::string> takeWarning();

  const std::string& path() const { return path_; }

 private:
  bool open();
  void close();
  // Handles a failed SQLite call: sets a damaged cache aside, skips the
  // cache otherwise. Returns false.
  bool trouble(int code, const std::string& doing);
  void warn(std::string text);

  // A connection that looks up one part of each batch.
  struct Reader {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
  };

  std::string path_;
  sqlite3* db_ = nullptr;  // sets the cache up and writes it
  sqlite3_stmt* insert_ = nullptr;
  std::vector<Reader> readers_;  // opened when first used
  bool storing_ = true;          // false once the cache turned out read-only
  bool setAside_ = false;        // a damaged cache is set aside once a run
  std::optional<std::string> warning_;
  bool warned_ = false;
};

}  // namespace quillora
