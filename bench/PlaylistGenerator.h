// Realistic synthetic playlists for the benchmarks: the same bytes for the
// same kind on every machine, so runs can be compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillora::bench {

enum class PlaylistFormat { M3u, Pls, Xspf, Cue, M3u8, Wpl, Asx, B4s };
enum class LineEnding { Lf, CrLf };

struct PlaylistKind {
  PlaylistFormat format;
  std::uint64_t tracks;
  LineEnding lineEnding;
};

// "m3u", "pls", "xspf", "cue", "m3u8", "wpl", "asx" or "b4s"; "lf" or "crlf".
const char* formatName(PlaylistFormat format);
const char* lineEndingName(LineEnding lineEnding);

// "tracks-1000000-crlf.m3u": names every kind apart.
std::string playlistFileName(const PlaylistKind& kind);

// M3U, PLS, XSPF and CUE with both line endings, 10, 10,000 and 1,000,000
// tracks; M3U8, WPL, ASX and B4S with LF, 10 and 1,000,000 tracks.
std::vector<PlaylistKind> standardPlaylists();

// Writes the playlist to `path`, replacing it. Titles hold commas, quotes,
// "&", "<" and non-ASCII UTF-8; lengths run from -1 (streams) to 5 hours,
// some fractional, some followed by IPTV attributes. A few M3U tracks are
// bare media lines and comment lines sit between entries. The track list is
// the same in every format: an XSPF gives each track's creator, title,
// duration and location (a few tracks their location alone), and a WPL,
// ASX or B4S the same in its own markup (a B4S its whole title); a CUE sheet
// is an album rip of a dozen tracks to each FILE, with the album's
// PERFORMER and some tracks' own, pre-gaps and INDEX 01 positions. Throws
// std::runtime_error when writing fails.
void writePlaylist(const PlaylistKind& kind, const std::string& path);

}  // namespace quillora::bench
