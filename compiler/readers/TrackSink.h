// What a playlist reader reports, in the playlist's order. The page writers
// turn it into rows; anything else that wants a playlist's tracks (totals,
// lists, checks) takes the same reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "compiler/readers/PlaylistError.h"

namespace quillora {

class TrackSink {
 public:
  virtual ~TrackSink() = default;

  // The playlist's own name, where it gives one: an M3U "#PLAYLIST:" line;
  // the first title of an XSPF, WPL, ASX or CUE sheet, or a B4S label.
  virtual void playlistTitle(std::string_view title) = 0;

  // A track begins: its title as the playlist gives it (not escaped), and
  // the line of the playlist that gave it.
  virtual void beginTrack(std::string_view title, std::uint64_t line) = 0;

  // The length of the track begun last, in whole seconds, or kUnknownLength
  // (TrackLength.h); it ends the track's row. A PLS may give a length with
  // no track begun before it, which then ends a row of its own.
  virtual void trackLength(std::int64_t seconds) = 0;

  // Where the media of the track begun last is: a path or an address as the
  // playlist writes it. It may come after the length (an M3U media line
  // follows its #EXTINF line).
  virtual void trackLocation(std::string_view location) = 0;
  // Whether the sink wants the locations that a playlist gives apart from
  // its titles, paired by number (a PLS "FileN=" with its "TitleN="): a
  // page that shows no location does not pay for the pairing.
  virtual bool wantsPairedLocations() const { return false; }

  // A title or location longer than a reader holds (a line of a text
  // playlist that goes on past LineReader's hold) comes in pieces: the first
  // in beginTrack or trackLocation, the rest here, before any other report.
  virtual void moreTitle(std::string_view piece) = 0;
  virtual void moreLocation(std::string_view piece) = 0;

  // What a reader finds besides the tracks, for a sink that looks for faults
  // in the playlist (brisko --check). A page takes none of it: by default
  // each report does nothing, and a fault fails the playlist.

  // Whether the sink looks for faults, asked before the playlist is read.
  // Only such a sink is shown the lines of a text playlist and told of
  // length lines, entries and streaming tags, so that a page's reading does
  // no work for them; faults go to every sink.
  virtual bool looksForFaults() const { return false; }
  // A line of a text playlist (M3U, PLS, CUE, ASX) as read (after its
  // byte-order mark, UTF-16 made UTF-8), before the reader takes it apart.
  // A line that goes on past LineReader's hold comes in pieces, each with
  // the line's number.
  virtual void textLine(std::string_view /*line*/, std::uint64_t /*number*/) {}

  // The line of the length reported next, where a length stands on a line
  // of its own (a PLS "LengthN="); otherwise a length is its track's.
  virtual void lengthLine(std::uint64_t /*number*/) {}

  // A length that is not a number. Returns whether to read on as if the line
  // gave no length; if not, the reader throws `fault`.
  virtual bool passOverLength(const PlaylistError& /*fault*/) { return false; }
  // A line that cannot be taken apart (an #EXTINF line without its comma, a
  // PLS key without "="). Returns whether to read on as if the line were not
  // there; if not, the reader throws `fault`.
  virtual bool passOverLine(const PlaylistError& /*fault*/) { return false; }

  // An entry that the playlist lists on a line of its own, apart from the
  // titles and lengths (a PLS "FileN="): its location as written, its line.
  virtual void listedEntry(std::string_view /*location*/, std::uint64_t /*line*/) {}
  // How many entries the playlist says it lists (a PLS "NumberOfEntries="):
  // the value as written, the whole number it gives (none when it gives
  // none), and its line.
  virtual void declaredEntries(std::string_view /*written*/, std::optional<std::uint64_t> /*count*/,
                               std::uint64_t /*line*/) {}

  // A tag of an HLS streaming manifest ("#EXT-X-..." up to its colon): the
  // playlist lists the pieces of one stream, not tracks.
  virtual void streamingTag(std::string_view /*tag*/, std::uint64_t /*line*/) {}
};

// Takes the tracks and keeps nothing: the base of a sink that listens only to
// what the readers report beside them, or that reads nothing at all.
class TracksIgnored : public TrackSink {
 public:
  void playlistTitle(std::string_view) override {}
  void beginTrack(std::string_view, std::uint64_t) override {}
  void trackLength(std::int64_t) override {}
  void trackLocation(std::string_view) override {}
  void moreTitle(std::string_view) override {}
  void moreLocation(std::string_view) override {}
};

}  // namespace quillora
