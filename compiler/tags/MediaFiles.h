// The music files behind a playlist's entries, as the tag reading sees them:
// each file's stamp (size and time) and its tags. Both are asked on several
// threads at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/tags/MediaTags.h"

namespace quillora {

class MediaFiles {
 public:
  virtual ~MediaFiles() = default;

  // The stamp of the regular file at `path`; nothing when there is no such
  // file (missing, a folder, a device, a pipe).
  virtual std::optional<FileStamp> stamp(const std::string& path) = 0;

  // The tags of the regular file at `path`; nothing when it cannot be opened
  // or TagLib reads no tags and no length from it.
  virtual std::optional<MediaTags> read(const std::string& path) = 0;
};

// The files of this machine, read with TagLib.
std::unique_ptr<MediaFiles> systemMediaFiles();

// The tags of a media file held in memory, as TagLib reads them; `name`
// gives the extension TagLib tries first (its contents decide after that).
std::optional<MediaTags> tagsOfBytes(std::string_view bytes, const std::string& name);

}  // namespace quillora
