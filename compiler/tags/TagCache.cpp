#include "compiler/tags/TagCache.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

namespace quillora {

namespace {

// How long a run waits for another program's write to the cache.
constexpr int kBusyMilliseconds = 5000;

// The page cache of each connection that looks files up, in KiB.
constexpr const char* kReaderCacheSize = "PRAGMA cache_size = -512";

// The layout of the cache's table, in its user_version.
constexpr int kCacheVersion = 1;

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS tags ("
    " path BLOB PRIMARY KEY NOT NULL, size INTEGER NOT NULL, modified INTEGER NOT NULL,"
    " readable INTEGER NOT NULL, artist TEXT NOT NULL, title TEXT NOT NULL,"
    " album TEXT NOT NULL, seconds INTEGER NOT NULL, track INTEGER NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kSelect =
    "SELECT size, modified, readable, artist, title, album, seconds, track FROM tags"
    " WHERE path = ?";
constexpr const char* kInsert = "INSERT OR REPLACE INTO tags VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

bool isDamage(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

void bindText(sqlite3_stmt* statement, int column, const std::string& text) {
  sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

TagCache::TagCache(std::string path, std::size_t parts)
    : path_(std::move(path)), readers_(std::max<std::size_t>(parts, 1)) {
  open();
}

TagCache::~TagCache() { close(); }

void TagCache::close() {
  for (Reader& reader : readers_) {
    sqlite3_finalize(reader.select);
    sqlite3_close_v2(reader.db);
    reader = {};
  }
  sqlite3_finalize(insert_);
  sqlite3_close_v2(db_);
  insert_ = nullptr;
  db_ = nullptr;
}

void TagCache::warn(std::string text) {
  if (warned_) return;
  warned_ = true;
  warning_ = std::move(text);
}

std::optional<std::string> TagCache::takeWarning() { return std::exchange(warning_, std::nullopt); }

bool TagCache::trouble(int code, const std::string& doing) {
  const std::string reason = sqlite3_errstr(code);
  close();
  if (isDamage(code) && !setAside_) {
    // Kept for a look rather than deleted; the next run begins a new cache.
    setAside_ = true;
    const std::string damaged = path_ + ".damaged";
    std::error_code ignored;
    std::filesystem::rename(path_, damaged, ignored);
    std::filesystem::remove(path_ + "-wal", ignored);
    std::filesystem::remove(path_ + "-shm", ignored);
    if (open()) {
      warn("the tag cache " + path_ + " was damaged (" + reason + "); it was set aside as " +
           damaged + " and begun anew");
      return false;
    }
  }
  warn("the tag cache " + path_ + " cannot be used (" + doing + ": " + reason +
       "); the tags are read from the files");
  return false;
}

bool TagCache::open() {
  // The cache names the user's files: a folder made for it is the user's alone.
  std::filesystem::path folder;
  for (const std::filesystem::path& part : std::filesystem::path(path_).parent_path()) {
    folder /= part;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) break;
  }
  int code =
      sqlite3_open_v2(path_.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) return trouble(code, "opening it");
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  sqlite3_extended_result_codes(db_, 1);

  // The version first: it is the first read, and tells a file that is no
  // database at all.
  sqlite3_stmt* version = nullptr;
  code = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(version);
  const int found = code == SQLITE_ROW ? sqlite3_column_int(version, 0) : 0;
  sqlite3_finalize(version);
  if (code != SQLITE_ROW) return trouble(code, "reading it");
  if (found > kCacheVersion) {
    // A newer Quillora's cache: left alone for it.
    close();
    warn("the tag cache " + path_ +
         " was made by a newer version; the tags are read from the files");
    return false;
  }

  // WAL lets readers go on while another program writes; a cache may lose
  // its last writes when the power fails, never its consistency.
  // A cache made already is only read at the start: WAL mode stays with the
  // file, the synchronous setting is the connection's own.
  const std::string setup =
      found == kCacheVersion
          ? std::string("PRAGMA synchronous = NORMAL")
          : std::string("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;") + kCreate +
                "; PRAGMA user_version = " + std::to_string(kCacheVersion);
  // Turning a new cache to WAL takes it whole: while another program does
  // the same, SQLite says "busy" at once rather than wait, so this waits.
  const auto giveUp =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
  while ((code = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK &&
         (code & 0xFF) == SQLITE_BUSY && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if ((code & 0xFF) == SQLITE_READONLY) {
    // A cache that may be read but not written still saves reading files.
    storing_ = false;
    warn("the tag cache " + path_ + " is read-only; new tags are not kept");
  } else if (code != SQLITE_OK) {
    return trouble(code, "setting it up");
  }
  code = sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr);
  if (code != SQLITE_OK) return trouble(code, "reading it");
  return true;
}

int TagCache::lookUpPart(std::span<CacheEntry> entries, std::size_t part) {
  if (db_ == nullptr || part >= readers_.size()) return SQLITE_OK;
  Reader& reader = readers_[part];
  int code = SQLITE_OK;
  if (reader.db == nullptr) {
    // Read and write, as WAL needs its shared memory; it never writes.
    code = sqlite3_open_v2(path_.c_str(), &reader.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
    if (code == SQLITE_OK) {
      sqlite3_busy_timeout(reader.db, kBusyMilliseconds);
      sqlite3_extended_result_codes(reader.db, 1);
      // Each part's pages are a few of the cache's: a small page cache each
      // keeps the memory of several connections near that of one.
      code = sqlite3_exec(reader.db, kReaderCacheSize, nullptr, nullptr, nullptr);
      if (code == SQLITE_OK) {
        code = sqlite3_prepare_v2(reader.db, kSelect, -1, &reader.select, nullptr);
      }
    }
    if (code != SQLITE_OK) return code;
  }
  sqlite3_stmt* const select = reader.select;
  code = sqlite3_exec(reader.db, "BEGIN", nullptr, nullptr, nullptr);
  for (std::size_t i = 0; code == SQLITE_OK && i < entries.size(); ++i) {
    CacheEntry& entry = entries[i];
    if (entry.path.empty()) continue;
    sqlite3_bind_blob(select, 1, entry.path.data(), static_cast<int>(entry.path.size()),
                      SQLITE_STATIC);
    const int step = sqlite3_step(select);
    if (step == SQLITE_ROW) {
      const FileStamp stamp{static_cast<std::uint64_t>(sqlite3_column_int64(select, 0)),
                            sqlite3_column_int64(select, 1)};
      if (stamp == entry.stamp) {
        CachedTags cached;
        if (sqlite3_column_int(select, 2) != 0) {
          MediaTags tags;
          tags.artist = columnText(select, 3);
          tags.title = columnText(select, 4);
          tags.album = columnText(select, 5);
          tags.seconds = sqlite3_column_int64(select, 6);
          tags.track = static_cast<std::uint32_t>(sqlite3_column_int64(select, 7));
          cached.tags = std::move(tags);
        }
        entry.cached = std::move(cached);
      }
    } else if (step != SQLITE_DONE) {
      code = sqlite3_extended_errcode(reader.db);
    }
    sqlite3_reset(select);
  }
  if (code == SQLITE_OK) return sqlite3_exec(reader.db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_exec(reader.db, "ROLLBACK", nullptr, nullptr, nullptr);
  return code;
}

void TagCache::settle(std::span<const int> codes) {
  for (const int code : codes) {
    if (code != SQLITE_OK) {
      trouble(code, "reading it");
      return;
    }
  }
}

void TagCache::store(std::span<const CacheEntry> entries) {
  if (db_ == nullptr || !storing_ || entries.empty()) return;
  // IMMEDIATE takes the write lock at once, so a busy cache is waited for
  // before anything is written.
  int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (std::size_t i = 0; code == SQLITE_OK && i < entries.size(); ++i) {
    const CacheEntry& entry = entries[i];
    if (!entry.fresh || !entry.cached) continue;
    static const MediaTags kNone;
    const MediaTags& tags = entry.cached->tags ? *entry.cached->tags : kNone;
    sqlite3_bind_blob(insert_, 1, entry.path.data(), static_cast<int>(entry.path.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 2, static_cast<sqlite3_int64>(entry.stamp.size));
    sqlite3_bind_int64(insert_, 3, entry.stamp.modifiedNanoseconds);
    sqlite3_bind_int(insert_, 4, entry.cached->tags ? 1 : 0);
    bindText(insert_, 5, tags.artist);
    bindText(insert_, 6, tags.title);
    bindText(insert_, 7, tags.album);
    sqlite3_bind_int64(insert_, 8, tags.seconds);
    sqlite3_bind_int64(insert_, 9, tags.track);
    code = sqlite3_step(insert_) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    sqlite3_reset(insert_);
  }
  if (code == SQLITE_OK) code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if ((code & 0xFF) == SQLITE_READONLY) {
    storing_ = false;
    warn("the tag cache " + path_ + " is read-only; new tags are not kept");
    return;
  }
  trouble(code, "writing it");
}

}  // namespace quillora
