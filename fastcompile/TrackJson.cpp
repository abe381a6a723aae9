#include "fastcompile/TrackJson.h"

#include <nlohmann/json.hpp>

#include <new>

#include "compiler/PlaylistTotals.h"
#include "compiler/pages/ModernPageWriter.h"
#include "compiler/pages/TrackRows.h"
#include "compiler/readers/PlaylistReaders.h"
#include "compiler/tags/TaggedTracks.h"
#include "compiler/text/PageText.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

namespace {

constexpr std::size_t kFlushAt = 256 * 1024;

// Tracks as JSON objects, each written as the reader reports it: its title
// (a long one in pieces), its length once the row is whole, its location
// (after the length in an M3U) and its line when the next one begins.
class JsonTracks : public TrackSink {
 public:
  explicit JsonTracks(const std::function<void(std::string_view)>& put) : put_(put) {}

  void playlistTitle(std::string_view title) override { totals_.playlistTitle(title); }
  void beginTrack(std::string_view title, std::uint64_t line) override {
    line_ = line;
    rows_.beginTrack(title, line);
  }
  void moreTitle(std::string_view piece) override { rows_.moreTitle(piece); }
  void trackLength(std::int64_t seconds) override { rows_.trackLength(seconds); }
  void trackLocation(std::string_view location) override {
    if (!open_ || location_ != Location::None) return;
    if (!lengthWritten_) {
      // Written after the length, which the row does not have yet.
      location_ = Location::Held;
      heldLocation_ = location;
      return;
    }
    location_ = Location::Written;
    put_(",\"location\":\"");
    putInside(location);
  }
  void moreLocation(std::string_view piece) override {
    if (location_ == Location::Written) putInside(piece);
    if (location_ == Location::Held) heldLocation_.append(piece);
  }
  bool wantsPairedLocations() const override { return true; }
  void finish() {
    rows_.finish();
    closeTrack();
  }
  const PlaylistTotals& totals() const { return totals_; }

  // What the tags did for the track that begins next.
  void origin(const TrackOrigin& origin) {
    Origin& next = nextOrigin_.emplace();
    next.title = origin.title;
    next.length = origin.length;
    if (origin.tags != nullptr) next.tags = *origin.tags;
  }

 private:
  struct Origin {
    ValueSource title;
    ValueSource length;
    std::optional<MediaTags> tags;
  };
  static std::string sourceText(ValueSource source) {
    switch (source) {
      case ValueSource::Playlist:
        return "\"playlist\"";
      case ValueSource::FileName:
        return "\"file name\"";
      case ValueSource::Tags:
        return "\"tags\"";
      case ValueSource::None:
        break;
    }
    return "null";
  }

  static std::string tagText(const std::optional<MediaTags>& tags, std::string MediaTags::*field) {
    return tags && !(*tags.*field).empty() ? TrackJson::quoted(*tags.*field) : "null";
  }

  static std::string originFields(const Origin& origin) {
    const std::optional<MediaTags>& tags = origin.tags;
    return ",\"artist\":" + tagText(tags, &MediaTags::artist) +
           ",\"album\":" + tagText(tags, &MediaTags::album) + ",\"trackNumber\":" +
           (tags && tags->track != 0 ? std::to_string(tags->track) : std::string("null")) +
           ",\"titleFrom\":" + sourceText(origin.title) +
           ",\"lengthFrom\":" + sourceText(origin.length);
  }

  // The rows as the page has them, with the lengths TrackRows gives them.
  class Rows : public RowSink {
   public:
    explicit Rows(JsonTracks& tracks) : tracks_(tracks) {}
    void playlistTitle(std::string_view) override {}
    void openRow(std::string_view title) override { tracks_.openRow(title); }
    void moreTitle(std::string_view piece) override { tracks_.putInside(piece); }
    void closeRow(std::int64_t seconds) override { tracks_.closeRow(seconds); }

   private:
    JsonTracks& tracks_;
  };

  enum class Location { None, Held, Written };

  // A JSON string's text without its quotes, converted a slice at a time (a
  // conversion takes several times its input). A piece ends between UTF-8
  // characters (LineReader), and so does each slice: they escape as the
  // whole text would.
  void putInside(std::string_view text) {
    constexpr std::size_t kSlice = 16 * 1024;
    while (!text.empty()) {
      std::string_view slice = text.substr(0, kSlice);
      if (slice.size() < text.size()) {
        slice.remove_suffix(std::min(cutCharacterAtEnd(slice), slice.size() - 1));
      }
      const std::string quoted = TrackJson::quoted(slice);
      put_(std::string_view(quoted).substr(1, quoted.size() - 2));
      text.remove_prefix(slice.size());
    }
  }

  void openRow(std::string_view title) {
    closeTrack();
    totals_.openRow(title);
    open_ = true;
    lengthWritten_ = false;
    location_ = Location::None;
    trackLine_ = line_;
    const std::string_view before = number_ == 0 ? "\n{\"number\":" : ",\n{\"number\":";
    put_(std::string(before) + std::to_string(++number_) + ",\"title\":\"");
    putInside(title);
    origin_ = std::exchange(nextOrigin_, std::nullopt);
  }
  void closeRow(std::int64_t seconds) {
    totals_.closeRow(seconds);
    put_("\",\"length\":" + (seconds < 0 ? std::string("null") : std::to_string(seconds)));
    lengthWritten_ = true;
  }
  void closeTrack() {
    if (!open_) return;
    open_ = false;
    std::string text;
    if (location_ == Location::Written) text = "\"";
    if (location_ == Location::Held) text = ",\"location\":" + TrackJson::quoted(heldLocation_);
    if (location_ == Location::None) text = ",\"location\":null";
    heldLocation_.clear();
    text += ",\"line\":" + std::to_string(trackLine_);
    if (origin_) text += originFields(*origin_);
    origin_.reset();
    put_(text + "}");
  }

  const std::function<void(std::string_view)>& put_;
  Rows adapter_{*this};
  TrackRows rows_{adapter_};
  PlaylistTotals totals_;
  bool open_ = false;           // a track's object is being written
  bool lengthWritten_ = false;  // its row is closed
  Location location_ = Location::None;
  std::string heldLocation_;
  std::uint64_t line_ = 0;            // of the track begun last
  std::uint64_t trackLine_ = 0;       // of the track being written
  std::optional<Origin> origin_;      // what the tags did for the track being written
  std::optional<Origin> nextOrigin_;  // and for the one that begins next
  std::uint64_t number_ = 0;
};

}  // namespace

TrackJson::TrackJson(std::unique_ptr<ByteSink> sink, TagReader* tags)
    : sink_(std::move(sink)), tags_(tags) {
  put("{\"playlists\":[");
}

std::string TrackJson::quoted(std::string_view text) {
  return nlohmann::json(validText(text)).dump();
}

void TrackJson::put(std::string_view text) {
  buffer_ += text;
  if (buffer_.size() >= kFlushAt) flush();
}

void TrackJson::flush() {
  sink_->write(buffer_);
  buffer_.clear();
}

std::string TrackJson::addPlaylist(FileAccess& files, const std::string& listPath) {
  put(first_ ? "\n{\"playlist\":" : ",\n{\"playlist\":");
  first_ = false;
  put(quoted(listPath));
  put(",\"tracks\":[");
  const std::function<void(std::string_view)> putText = [this](std::string_view t) { put(t); };
  JsonTracks tracks(putText);
  const std::unique_ptr<PlaylistReader> reader = readerFor(playlistTypeOf(listPath));
  // With tags, every local file is read, for its artist and album.
  std::optional<TaggedTracks> tagged;
  if (tags_ != nullptr && reader) {
    tagged.emplace(*tags_, listPath, tracks,
                   reader->tracksShareFiles() ? TaggedTracks::Reading::EveryWithoutFilling
                                              : TaggedTracks::Reading::Every,
                   [&tracks](const TrackOrigin& origin) { tracks.origin(origin); });
  }
  std::string failure;
  try {
    if (!reader) throw FileError("the playlist \"" + listPath + "\" is of no type that is read");
    const std::unique_ptr<ByteSource> playlist = files.openForReading(listPath);
    reader->read(*playlist, tagged ? static_cast<TrackSink&>(*tagged) : tracks);
  } catch (const std::bad_alloc&) {
    failure = "not enough memory to read the playlist";
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // The tracks held when a failure stopped the reading are written too.
  if (tagged) tagged->finish();
  tracks.finish();
  const PlaylistTotals& totals = tracks.totals();
  put("\n],\"name\":" + quoted(playlistName(totals, listPath)) +
      ",\"count\":" + std::to_string(totals.tracks()) +
      ",\"totalSeconds\":" + std::to_string(totals.knownSeconds()) +
      ",\"unknownCount\":" + std::to_string(totals.unknownLengths()));
  if (!failure.empty()) put(",\"error\":" + quoted(failure));
  put("}");
  return failure;
}

void TrackJson::finish() {
  put("\n]}\n");
  flush();
  sink_->commit();
}

}  // namespace quillora
