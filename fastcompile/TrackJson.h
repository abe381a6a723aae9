// brisko --json: the tracks of each playlist as JSON, written as the
// playlist is read, so a huge playlist needs no more memory than a small one.
//
// {"playlists": [{"playlist": PATH, "name": NAME,
//                 "tracks": [{"number", "title", "length", "location", "line"}, ...],
//                 "count", "totalSeconds", "unknownCount"}, ...]}
//
// "length" is whole seconds or null; "location" is null when the playlist
// gives none; texts are valid UTF-8 (bytes that are not are read as
// Windows-1252). A playlist that cannot be read to its end gets "error".
//
// With the music files' tags, each track also has "artist", "album" and
// "trackNumber" from its file's tags (null when none), and "titleFrom"
// ("playlist", "file name" or "tags") and "lengthFrom" ("playlist", "tags"
// or null) saying where its title and length came from.
#pragma once

#include <memory>
#include <string>

#include "compiler/tags/TagReader.h"
#include "platform/FileAccess.h"

namespace quillora {

class TrackJson {
 public:
  // Writes into `sink`, which is committed by finish(); with `tags`, each
  // track's local file is read for its tags.
  explicit TrackJson(std::unique_ptr<ByteSink> sink, TagReader* tags = nullptr);
  // Reads the playlist at `listPath` and adds it. Returns the failure that
  // stopped the reading, or an empty text.
  std::string addPlaylist(FileAccess& files, const std::string& listPath);
  // Ends the document and commits it. Throws FileError.
  void finish();

  // The text of one JSON value, for the pieces written by hand.
  static std::string quoted(std::string_view text);

 private:
  void put(std::string_view text);
  void flush();

  std::unique_ptr<ByteSink> sink_;
  TagReader* tags_;
  std::string buffer_;
  bool first_ = true;
};

}  // namespace quillora
