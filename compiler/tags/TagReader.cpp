#include "compiler/tags/TagReader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quillora {

TagReader::TagReader(std::unique_ptr<MediaFiles> files, const std::string& cachePath)
    : files_(std::move(files)),
      parts_(tagReadingHelpers() + 1),
      cache_(cachePath.empty() ? nullptr : std::make_unique<TagCache>(cachePath, parts_)),
      work_(parts_ - 1) {}

TagReader::~TagReader() = default;

std::optional<std::string> TagReader::takeWarning() {
  return cache_ ? cache_->takeWarning() : std::nullopt;
}

void TagReader::read(std::span<TagRequest> batch) {
  // The cache knows files by their absolute paths: a relative one is taken
  // from the working folder, as the files are opened.
  std::error_code unknown;
  std::string workingFolder = std::filesystem::current_path(unknown).string();
  if (!workingFolder.ends_with('/')) workingFolder.push_back('/');
  entries_.resize(batch.size());
  // Each part of the batch is stamped and looked up on a thread of its own,
  // with a connection to the cache of its own.
  const std::size_t parts = parts_;
  const std::size_t partSize = (batch.size() + parts - 1) / parts;
  codes_.assign(parts, 0);
  work_.forEach(parts, [&](std::size_t part) {
    const std::size_t begin = std::min(batch.size(), part * partSize);
    const std::size_t end = std::min(batch.size(), begin + partSize);
    for (std::size_t i = begin; i < end; ++i) {
      TagRequest& request = batch[i];
      CacheEntry& entry = entries_[i];
      const std::optional<FileStamp> stamp = files_->stamp(request.path);
      request.exists = stamp.has_value();
      request.tags.reset();
      entry.cached.reset();
      entry.fresh = false;
      if (stamp) {
        entry.path = request.path.starts_with('/') ? request.path : workingFolder + request.path;
        entry.stamp = *stamp;
      } else {
        entry.path.clear();
      }
    }
    if (cache_ && begin < end) {
      codes_[part] = cache_->lookUpPart(std::span(entries_).subspan(begin, end - begin), part);
    }
  });
  if (cache_) cache_->settle(codes_);

  misses_.clear();
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (!batch[i].exists) continue;
    if (entries_[i].cached) {
      batch[i].tags = entries_[i].cached->tags;
    } else {
      misses_.push_back(i);
    }
  }

  work_.forEach(misses_.size(), [&](std::size_t miss) {
    const std::size_t i = misses_[miss];
    entries_[i].cached = CachedTags{files_->read(batch[i].path)};
    entries_[i].fresh = true;
    batch[i].tags = entries_[i].cached->tags;
  });
  if (cache_ && !misses_.empty()) cache_->store(entries_);
}

}  // namespace quillora
