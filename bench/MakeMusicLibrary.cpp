// quillora_bench_music FOLDER FILES: a library of FILES small tagged music
// files in FOLDER/music (the formats of MusicFiles.h in turn, each file with
// its own artist, title and album), and plain M3U playlists of it, the way a
// "find > list.m3u" writes them: library.m3u (every file once), and
// tracks-1000.m3u and tracks-100000.m3u (the library over and over).
// The encoders make one file of each format; the others are its copies,
// tagged anew with TagLib.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/MusicFiles.h"

namespace {

using namespace quillora;
using namespace quillora::testing;

void writePlaylist(const std::filesystem::path& path, const std::vector<std::string>& files,
                   std::size_t tracks) {
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < tracks; ++i) out << files[i % files.size()] << '\n';
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: %s FOLDER FILES\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    const std::size_t count = std::stoul(argv[2]);
    std::filesystem::create_directories(folder / "music");
    std::vector<std::string> files;
    for (std::size_t i = 0; i < count; ++i) {
      const MusicFormatInfo& format = kMusicFormats[i % kMusicFormats.size()];
      const std::string name = "music/" + std::to_string(i / 1000) + "/track-" + std::to_string(i) +
                               "." + std::string(format.extension);
      const std::filesystem::path path = folder / name;
      std::filesystem::create_directories(path.parent_path());
      MediaTags tags;
      tags.artist = "Artist " + std::to_string(i % 97);
      tags.title = "Song number " + std::to_string(i);
      tags.album = "Album " + std::to_string(i / 12);
      tags.track = static_cast<std::uint32_t>(i % 12 + 1);
      if (i < kMusicFormats.size()) {
        makeMusicFile(path.string(), format.format, 1 + static_cast<int>(i % 2), tags);
      } else {
        const std::filesystem::path model = folder / files[i % kMusicFormats.size()];
        std::filesystem::copy_file(model, path, std::filesystem::copy_options::overwrite_existing);
        tagMusicFile(path.string(), tags);
      }
      files.push_back(name);
    }
    writePlaylist(folder / "library.m3u", files, files.size());
    writePlaylist(folder / "tracks-1000.m3u", files, 1000);
    writePlaylist(folder / "tracks-100000.m3u", files, 100000);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
