// libFuzzer target: arbitrary bytes as a music file, read with TagLib the
// way a compile run reads a playlist's files: once from memory and once
// from a file on disk through the system's media files. The first byte
// picks the file's extension (TagLib tries that reader first). Whatever the
// bytes, the reading ends, and tags that come out are one bounded line of
// valid UTF-8 with a sane length; both ways give the same tags.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "compiler/tags/MediaFiles.h"
#include "compiler/text/PageText.h"

namespace {

using namespace quillora;
using quillora::fuzz::require;

// The extensions TagLib knows; fuzz/run's seeds begin with their index.
constexpr std::array<std::string_view, 16> kExtensions{"mp3", "flac", "ogg", "opus", "wav", "aiff",
                                                       "m4a", "wma",  "ape", "mpc",  "wv",  "spx",
                                                       "tta", "oga",  "dsf", "xm"};

void checkText(const std::string& text, std::string_view field, std::string_view input) {
  require(text.size() <= kTagTextLimit, "a tag text passes its limit", field);
  require(isValidUtf8(text), "a tag text is not UTF-8", input);
  for (const char c : text) {
    require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control character in a tag",
            field);
  }
  require(text.empty() || (text.front() != ' ' && text.back() != ' '), "an untrimmed tag", field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view extension = kExtensions[data[0] % kExtensions.size()];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::optional<MediaTags> fromMemory = tagsOfBytes(bytes, "input." + std::string(extension));
  if (fromMemory) {
    checkText(fromMemory->artist, "artist", bytes);
    checkText(fromMemory->title, "title", bytes);
    checkText(fromMemory->album, "album", bytes);
    require(fromMemory->seconds >= kUnknownLength, "a negative length", bytes);
  }

  // The same bytes as a file, read as a playlist's file is.
  static const std::string folder = [] {
    char name[] = "/tmp/quillora-fuzz-tags-XXXXXX";
    return std::string(::mkdtemp(name));
  }();
  const std::string path = folder + "/input." + std::string(extension);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static const std::unique_ptr<MediaFiles> files = systemMediaFiles();
  require(files->stamp(path).has_value(), "the file written has no stamp");
  require(files->read(path) == fromMemory, "the file and the bytes give different tags", bytes);
  return 0;
}
