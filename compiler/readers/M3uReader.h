// M3U playlists, extended (#EXTINF lines) or plain (one media file a line).
#pragma once

#include <string>
#include <string_view>

#include "compiler/readers/PlaylistReader.h"

namespace quillora {

// The line of an extended M3U that begins a track: "#EXTINF:length,title".
inline constexpr std::string_view kM3uTrackMark = "#EXTINF:";

class M3uReader : public LinePlaylistReader {
 public:
  using LinePlaylistReader::LinePlaylistReader;

 protected:
  void readLines(LineReader& lines, TrackSink& tracks) override;
};

// `text` with its %XX escapes decoded, except an escaped CR or LF, which
// stays as written.
std::string percentDecoded(std::string_view text);

// Position of the comma that ends the length part of an #EXTINF entry: the
// first comma outside double quotes, else the first comma; npos if none.
std::size_t findTitleComma(std::string_view entry);

// Title of a track that no #EXTINF line describes: the file name without its
// folder and extension, with %XX escapes decoded in URLs.
std::string titleFromMediaLine(std::string_view line);

// The file name part of a media line, before any decoding: without its folder
// and extension, or the whole line when that leaves nothing.
std::string_view mediaFileName(std::string_view line);

}  // namespace quillora
