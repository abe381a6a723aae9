#include "compiler/tags/TagReader.h"

#include <filesystem>
#include <system_error>

namespace quillora {

TagReader::TagReader(std::unique_ptr<MediaFiles> files, const std::string& cachePath)
    : files_(std::move(files)),
      cache_(cachePath.empty() ? nullptr : std::make_unique<TagCache>(cachePath)),
      work_(tagReadingHelpers()) {}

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
  work_.forEach(batch.size(), [&](std::size_t i) {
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
  });

  // Only files that exist are asked of the cache.
  misses_.clear();
  if (cache_) cache_->lookUp(entries_);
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
