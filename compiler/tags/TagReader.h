// The tags of a batch of music files: from the cache where it holds them
// with the file's present size and time, else read from the files on a few
// threads and then kept in the cache. One reader serves every playlist of a
// run, so its threads and its cache are opened once.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compiler/tags/MediaFiles.h"
#include "compiler/tags/ParallelWork.h"
#include "compiler/tags/TagCache.h"

namespace quillora {

// One file asked about: a local path in, what is known of it out.
struct TagRequest {
  std::string path;
  bool exists = false;            // a regular file is there
  std::optional<MediaTags> tags;  // its tags, when it exists and they can be read
};

class TagReader {
 public:
  // Reads through `files`; keeps what it read in the cache at `cachePath`,
  // or in none when it is empty.
  TagReader(std::unique_ptr<MediaFiles> files, const std::string& cachePath);
  ~TagReader();

  // Fills every request of the batch.
  void read(std::span<TagRequest> batch);

  // What went wrong with the cache since the last call, worded once.
  std::optional<std::string> takeWarning();

 private:
  std::unique_ptr<MediaFiles> files_;
  std::size_t parts_;  // of each batch, one for each thread
  std::unique_ptr<TagCache> cache_;
  ParallelWork work_;
  std::vector<CacheEntry> entries_;  // the batch's, kept to reuse their memory
  std::vector<std::size_t> misses_;
  std::vector<int> codes_;  // the cache's answer to each part
};

}  // namespace quillora
