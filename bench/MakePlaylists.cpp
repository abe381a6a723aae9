// quillora-bench-playlists FOLDER: writes the standard benchmark playlists
// (M3U, PLS, XSPF and CUE; 10, 10,000 and 1,000,000 tracks; LF and CR LF)
// into FOLDER.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "bench/PlaylistGenerator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto& kind : quillora::bench::standardPlaylists()) {
      const std::filesystem::path path = folder / quillora::bench::playlistFileName(kind);
      quillora::bench::writePlaylist(kind, path.string());
      std::printf("%s\t%llu bytes\n", path.c_str(),
                  static_cast<unsigned long long>(std::filesystem::file_size(path)));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
