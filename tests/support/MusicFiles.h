// Small music files for tests and benchmarks, made on the spot: silence of a
// given length from sox, encoded by the Debian encoders (lame, flac, oggenc,
// opusenc), then tagged with TagLib.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "compiler/tags/MediaTags.h"

namespace quillora::testing {

enum class MusicFormat { Mp3, Flac, OggVorbis, Opus, Wav, Aiff };

struct MusicFormatInfo {
  MusicFormat format;
  std::string_view extension;  // without the dot
};

inline constexpr std::array<MusicFormatInfo, 6> kMusicFormats{{
    {MusicFormat::Mp3, "mp3"},
    {MusicFormat::Flac, "flac"},
    {MusicFormat::OggVorbis, "ogg"},
    {MusicFormat::Opus, "opus"},
    {MusicFormat::Wav, "wav"},
    {MusicFormat::Aiff, "aiff"},
}};

std::string_view extensionOf(MusicFormat format);

// Writes a file of `format` at `path` holding `seconds` of silence, tagged
// with the artist, title, album and track of `tags` (the empty ones left
// out). Throws std::runtime_error when a tool fails.
void makeMusicFile(const std::string& path, MusicFormat format, int seconds, const MediaTags& tags);

// Replaces the tags of the music file at `path`. Throws std::runtime_error.
void tagMusicFile(const std::string& path, const MediaTags& tags);

}  // namespace quillora::testing
