// Titles and lengths from the music files, between a playlist's reader and
// whatever takes its tracks (a page, its totals, JSON). What the playlist
// says wins where it says it; the file's tags fill a missing or file-name
// title and an unknown length. Tracks are held in a bounded window while
// their files are read on a few threads (TagReader), then passed on in the
// playlist's order, so memory stays flat however long the playlist. Only
// local files are read: relative paths from the playlist's folder, file://
// locations decoded (MediaLocation); URLs are never fetched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/readers/PlaylistReader.h"
#include "compiler/readers/TrackSink.h"
#include "compiler/tags/TagReader.h"

namespace quillora {

// Where a value of a track came from.
enum class ValueSource {
  Playlist,  // the playlist gives it
  FileName,  // the title is the file's name (the playlist gives none)
  Tags,      // the music file's tags
  None,      // known nowhere: an unknown length
};

// What the tags did for one track, told just before the track is passed on.
struct TrackOrigin {
  ValueSource title = ValueSource::Playlist;
  ValueSource length = ValueSource::Playlist;
  std::uint64_t line = 0;             // the playlist's line of the track
  const std::string* path = nullptr;  // the local file looked at; null for none
  bool exists = false;                // that file is a regular file
  const MediaTags* tags = nullptr;    // its tags; null when none were read
};

class TaggedTracks final : public TrackSink {
 public:
  // Which tracks' files are read.
  enum class Reading {
    Missing,  // those that lack a title or a length: the page's
    Every,    // every local one: for its artist and album, or to check it
    // Every local one, filling nothing: the tracks of a CUE sheet share one
    // file, whose tags and length are the whole album's.
    EveryWithoutFilling,
  };

  // Passes the tracks of the playlist at `listPath` on to `out`;
  // `origins`, when set, hears of each track first.
  TaggedTracks(TagReader& reader, const std::string& listPath, TrackSink& out,
               Reading reading = Reading::Missing,
               std::function<void(const TrackOrigin&)> origins = {});

  void playlistTitle(std::string_view title) override;
  void beginTrack(std::string_view title, std::uint64_t line) override;
  void trackLength(std::int64_t seconds) override;
  void trackLocation(std::string_view location) override;
  void moreTitle(std::string_view piece) override;
  void moreLocation(std::string_view piece) override;
  // A track's file is read by its location, PLS's too.
  bool wantsPairedLocations() const override { return true; }

  // Passes on the tracks still held; call at the playlist's end.
  void finish();

 private:
  // What the reader reported, held in its order: a page of the classic
  // style writes a length that comes before its track where it comes.
  struct Held {
    enum class Kind { Track, PlaylistTitle, LoneLength } kind = Kind::Track;
    std::string title;  // of a track, or the playlist's own
    std::uint64_t line = 0;
    std::int64_t seconds = kUnknownLength;  // the track's own, or a lone length
    bool ownLength = false;                 // the playlist gave the track a length
    std::int64_t taken = kUnknownLength;    // a lone length before it, which it takes
    std::string location;
    bool fileName = false;           // the title is the file's name
    std::size_t request = SIZE_MAX;  // its file's entry in requests_
  };

  void closeHeld();
  void passOn();
  void passThrough();

  TagReader& reader_;
  std::string listPath_;
  TrackSink& out_;
  Reading reading_;
  std::function<void(const TrackOrigin&)> origins_;
  std::vector<Held> held_;
  std::vector<TagRequest> requests_;
  std::size_t heldBytes_ = 0;
  std::size_t last_ = SIZE_MAX;            // the track held last, which may still get its location
  bool open_ = false;                      // it may still get its length
  std::int64_t waiting_ = kUnknownLength;  // a length met while no track was open
  // The open track's text comes in pieces: it went on as far as it had come,
  // and the rest of it goes straight on, so a long line is never held. Such a
  // track's title is the playlist's own, and a location that long is no file,
  // so its file is not read.
  bool through_ = false;
};

// Reads the playlist into `out`, through TaggedTracks when `tags` is given
// and the playlist's tracks have files of their own.
void readTracks(PlaylistReader& reader, ByteSource& playlist, TrackSink& out, TagReader* tags,
                const std::string& listPath);

}  // namespace quillora
