#include "fastcompile/TrackJson.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "compiler/PlaylistTotals.h"
#include "compiler/pages/ModernPageWriter.h"
#include "compiler/pages/TrackRows.h"
#include "compiler/readers/PlaylistReaders.h"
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
  bool wantsPairedLocations() const override { return true; }
  void finish() {
    rows_.finish();
    flush();
  }
  const PlaylistTotals& totals() const { return totals_; }

 private:
  struct Track {
    std::string title;
    std::uint64_t line;
    std::int64_t seconds = kUnknownLength;
    std::optional<std::string> location;
  };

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
    pending_ = Track{std::string(title), line_, kUnknownLength, std::nullopt};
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
            ",\"line\":" + std::to_string(pending_->line) + "}";
    put_(text);
    pending_.reset();
  }

  const std::function<void(std::string_view)>& put_;
  Rows adapter_{*this};
  TrackRows rows_{adapter_};
  PlaylistTotals totals_;
  std::optional<Track> pending_;
  std::uint64_t line_ = 0;
  std::uint64_t number_ = 0;
};

}  // namespace

TrackJson::TrackJson(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {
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
  std::string failure;
  try {
    const std::unique_ptr<PlaylistReader> reader = readerFor(playlistTypeOf(listPath));
    if (!reader) throw FileError("the playlist \"" + listPath + "\" is of no type that is read");
    const std::unique_ptr<ByteSource> playlist = files.openForReading(listPath);
    reader->read(*playlist, tracks);
  } catch (const std::exception& error) {
    failure = error.what();
  }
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
