// What a music file's tags say about it: who, what, from which album, how
// long. The texts are folded like a playlist's (one line, no control
// characters) and bounded; an empty text is one the file does not give.
#pragma once

#include <cstdint>
#include <string>

#include "compiler/text/TrackLength.h"

namespace quillora {

struct MediaTags {
  std::string artist;
  std::string title;
  std::string album;
  std::int64_t seconds = kUnknownLength;  // whole seconds, or kUnknownLength
  std::uint32_t track = 0;                // the track number; 0 when none

  bool operator==(const MediaTags&) const = default;
};

// A file as it stood when its tags were read: a changed size or time means
// changed tags.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

// The longest text kept from one tag, in bytes; no real title comes near it.
inline constexpr std::size_t kTagTextLimit = 4096;

}  // namespace quillora
