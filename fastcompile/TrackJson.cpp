#include "fastcompile/TrackJson.h"

#include <nlohmann/json.hpp>

#include <optional>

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

// Tracks as JSON objects: a track is written once the next one begins, since
// an M3U gives a track's location after its length.
class JsonTracks : public TrackSink {
 public:
  explicit JsonTracks(const std::function<void(std::string_view)>& put) : put_(put) {}

  void playlistTitle(std::string_view title) override { totals_.playlistTitle(title); }
  void beginTrack(std::string_view title, std::uint64_t line) override {
    line_ = line;
    rows_.beginTrack(title, line);
  }
  void trackLength(std::int64_t seconds) override { rows_.trackLength(seconds); }
  void trackLocation(std::string_view location) override {
    if (pending_) pending_->location = location;
  }
  void finish() {
    rows_.finish();
    flush();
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
  struct Track {
    std::string title;
    std::uint64_t line;
    std::int64_t seconds = kUnknownLength;
    std::optional<std::string> location;
    std::optional<Origin> origin;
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
    void closeRow(std::int64_t seconds) override { tracks_.closeRow(seconds); }

   private:
    JsonTracks& tracks_;
  };

  void openRow(std::string_view title) {
    flush();
    totals_.openRow(title);
    pending_ = Track{std::string(title), line_, kUnknownLength, std::nullopt,
                     std::exchange(nextOrigin_, std::nullopt)};
  }
  void closeRow(std::int64_t seconds) {
    totals_.closeRow(seconds);
    if (pending_) pending_->seconds = seconds;
  }

  void flush() {
    if (!pending_) return;
    std::string text = number_ == 0 ? "\n" : ",\n";
    text += "{\"number\":" + std::to_string(++number_) +
            ",\"title\":" + TrackJson::quoted(pending_->title) + ",\"length\":" +
            (pending_->seconds < 0 ? std::string("null") : std::to_string(pending_->seconds)) +
            ",\"location\":" +
            (pending_->location ? TrackJson::quoted(*pending_->location) : std::string("null")) +
            ",\"line\":" + std::to_string(pending_->line) +
            (pending_->origin ? originFields(*pending_->origin) : std::string()) + "}";
    put_(text);
    pending_.reset();
  }

  const std::function<void(std::string_view)>& put_;
  Rows adapter_{*this};
  TrackRows rows_{adapter_};
  PlaylistTotals totals_;
  std::optional<Track> pending_;
  std::optional<Origin> nextOrigin_;
  std::uint64_t line_ = 0;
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
