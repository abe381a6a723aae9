/*
 * Builds real music files by running command-line tools through the shell. sox writes a silent 8
 * kHz mono 16-bit WAV beside the target, one tool chosen by format turns it into the target, and
 * the WAV is removed. TagLib then writes the tags. A tool that exits nonzero throws
 * std::runtime_error naming the command, and all tool output is discarded.
 */
#include "support/MusicFiles.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace quillora::testing {

namespace {

// Paths go to the shell in single quotes.
std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      // Each quote closes the quoted text, adds an escaped quote, then reopens it: it's becomes
      // 'it'\''s'.
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

void run(const std::string& command) {
  // A nonzero status also covers a shell that could not run the command.
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("failed: " + command);
  }
}

}  // namespace

std::string_view extensionOf(MusicFormat format) {
  for (const MusicFormatInfo& info : kMusicFormats) {
    if (info.format == format) return info.extension;
  }
  // A format missing from kMusicFormats gets an empty extension.
  return {};
}

void makeMusicFile(const std::string& path, MusicFormat format, int seconds,
                   const MediaTags& tags) {
  const std::string wav = path + ".source.wav";
  // With the null input "-n", "trim 0 N" yields N seconds of silence.
  run("sox -n -r 8000 -c 1 -b 16 " + shellQuoted(wav) + " trim 0 " + std::to_string(seconds));
  const std::string in = shellQuoted(wav);
  const std::string out = shellQuoted(path);
  switch (format) {
    case MusicFormat::Mp3:
      run("lame --quiet -b 32 " + in + " " + out);
      break;
    case MusicFormat::Flac:
      run("flac --silent -f -o " + out + " " + in);
      break;
    case MusicFormat::OggVorbis:
      run("oggenc -Q -o " + out + " " + in);
      break;
    case MusicFormat::Opus:
      run("opusenc --quiet " + in + " " + out);
      break;
    case MusicFormat::Wav:
      run("cp " + in + " " + out);
      break;
    case MusicFormat::Aiff:
      // sox picks the output type from the path's extension, so the path must end in one sox knows
      // as AIFF.
      run("sox " + in + " " + out);
      break;
  }
  std::filesystem::remove(wav);
  tagMusicFile(path, tags);
}

void tagMusicFile(const std::string& path, const MediaTags& tags) {
  TagLib::FileRef file(path.c_str());
  if (file.isNull() || file.tag() == nullptr)
    throw std::runtime_error("TagLib cannot open " + path);
  TagLib::Tag* tag = file.tag();
  tag->setArtist(TagLib::String(tags.artist, TagLib::String::UTF8));
  tag->setTitle(TagLib::String(tags.title, TagLib::String::UTF8));
  tag->setAlbum(TagLib::String(tags.album, TagLib::String::UTF8));
  tag->setTrack(tags.track);
  // Tags set on `tag` reach the file only through this save.
  if (!file.save()) throw std::runtime_error("TagLib cannot save " + path);
}

}  // namespace quillora::testing
