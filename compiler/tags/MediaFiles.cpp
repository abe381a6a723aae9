#include "compiler/tags/MediaFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>

#include <cerrno>
#include <mutex>
#include <new>

#include "compiler/text/FoldedText.h"

namespace quillora {

namespace {

// TagLib tells of every damaged file on standard error; a damaged file
// simply has no tags here.
class SilentTagLib final : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

void silenceTagLib() {
  static SilentTagLib listener;
  static std::once_flag once;
  std::call_once(once, [] { TagLib::setDebugListener(&listener); });
}

// A tag's text as the page takes it: UTF-8, control characters as blanks,
// folded, and cut at kTagTextLimit on a character's boundary.
std::string tagText(const TagLib::String& text) {
  std::string bytes = text.to8Bit(true);
  if (bytes.size() > kTagTextLimit) {
    std::size_t end = kTagTextLimit;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    bytes.resize(end);
  }
  for (char& c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return folded(bytes);
}

std::optional<MediaTags> tagsOf(TagLib::IOStream& stream) {
  const TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Average);
  if (file.isNull() || !file.file()->isValid()) return std::nullopt;
  MediaTags tags;
  if (const TagLib::Tag* tag = file.tag()) {
    tags.artist = tagText(tag->artist());
    tags.title = tagText(tag->title());
    tags.album = tagText(tag->album());
    tags.track = tag->track();
  }
  if (const TagLib::AudioProperties* audio = file.audioProperties()) {
    const int milliseconds = audio->lengthInMilliseconds();
    if (milliseconds > 0) tags.seconds = milliseconds / 1000;
  }
  // A file in which TagLib finds neither a tag nor a length is no music file
  // it can read, whatever its name says.
  if (tags == MediaTags{}) return std::nullopt;
  return tags;
}

// A file stream that keeps the file's name, so that TagLib picks its reader
// by the extension first, as it does for a file it opens by name.
class NamedFileStream final : public TagLib::FileStream {
 public:
  NamedFileStream(int descriptor, const std::string& path)
      : TagLib::FileStream(descriptor, true), path_(path) {}
  TagLib::FileName name() const override { return path_.c_str(); }

 private:
  std::string path_;
};

// A stream over bytes in memory, named likewise.
class NamedByteStream final : public TagLib::ByteVectorStream {
 public:
  NamedByteStream(const TagLib::ByteVector& bytes, const std::string& name)
      : TagLib::ByteVectorStream(bytes), name_(name) {}
  TagLib::FileName name() const override { return name_.c_str(); }

 private:
  std::string name_;
};

FileStamp stampOf(const struct stat& status) {
  return {
      static_cast<std::uint64_t>(status.st_size),
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

class SystemMediaFiles final : public MediaFiles {
 public:
  SystemMediaFiles() { silenceTagLib(); }

  std::optional<FileStamp> stamp(const std::string& path) override {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return stampOf(status);
  }

  std::optional<MediaTags> read(const std::string& path) override {
    // Opened without waiting, then looked at: a pipe or a device put in the
    // file's place since its stamp was taken is never read.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
      ::close(descriptor);
      return std::nullopt;
    }
    try {
      // The stream owns the descriptor once it is open.
      NamedFileStream stream(descriptor, path);
      if (!stream.isOpen()) {
        ::close(descriptor);
        return std::nullopt;
      }
      return tagsOf(stream);
    } catch (const std::exception&) {
      // Out of memory on a file that claims a huge tag: no tags.
      return std::nullopt;
    }
  }
};

}  // namespace

std::unique_ptr<MediaFiles> systemMediaFiles() { return std::make_unique<SystemMediaFiles>(); }

std::optional<MediaTags> tagsOfBytes(std::string_view bytes, const std::string& name) {
  silenceTagLib();
  NamedByteStream stream(TagLib::ByteVector(bytes.data(), static_cast<unsigned int>(bytes.size())),
                         name);
  return tagsOf(stream);
}

}  // namespace quillora
