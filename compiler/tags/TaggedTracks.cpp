#include "compiler/tags/TaggedTracks.h"

#include <utility>

#include "compiler/MediaLocation.h"
#include "compiler/readers/M3uReader.h"
#include "compiler/text/FoldedText.h"

namespace quillora {

namespace {

// The window of tracks in flight: enough files for the threads to share,
// few enough (and at most kHeldBytes of text) to keep memory flat.
constexpr std::size_t kWindow = 256;
constexpr std::size_t kHeldBytes = 4 * 1024 * 1024;

// Whether `title` is no more than the name of the file at `location`, as a
// reader makes it for a track that has none, or as a player writes it.
bool isFileNameTitle(std::string_view title, std::string_view location) {
  if (title.empty()) return true;
  if (location.empty()) return false;
  const std::string_view name = location.substr(location.find_last_of("/\\") + 1);
  const std::string_view base = mediaFileName(location);
  if (title == name || title == base) return true;
  // Only a name with escapes or odd white space reads otherwise once decoded
  // and folded: only then is a copy made.
  const bool plain = location.find('%') == std::string_view::npos && !isWhiteSpace(base.front()) &&
                     !isWhiteSpace(base.back()) && base.find("  ") == std::string_view::npos &&
                     base.find_first_of("\t\r\n") == std::string_view::npos;
  if (plain) return false;
  return title == titleFromMediaLine(location) || title == folded(titleFromMediaLine(location));
}

}  // namespace

TaggedTracks::TaggedTracks(TagReader& reader, const std::string& listPath, TrackSink& out,
                           Reading reading, std::function<void(const TrackOrigin&)> origins)
    : reader_(reader),
      listPath_(listPath),
      out_(out),
      reading_(reading),
      origins_(std::move(origins)) {}

void TaggedTracks::playlistTitle(std::string_view title) {
  Held name;
  name.kind = Held::Kind::PlaylistTitle;
  name.title = title;
  heldBytes_ += title.size();
  held_.push_back(std::move(name));
}

void TaggedTracks::beginTrack(std::string_view title, std::uint64_t line) {
  through_ = false;
  closeHeld();
  if (held_.size() >= kWindow || heldBytes_ >= kHeldBytes) passOn();
  Held track;
  track.title = title;
  track.line = line;
  track.taken = std::exchange(waiting_, kUnknownLength);
  heldBytes_ += title.size();
  held_.push_back(std::move(track));
  last_ = held_.size() - 1;
  open_ = true;
}

void TaggedTracks::trackLength(std::int64_t seconds) {
  if (through_ && open_) {
    out_.trackLength(seconds);
    open_ = false;
    return;
  }
  if (!open_) {
    // A PLS length before its title: the next track's, unless it brings its own.
    waiting_ = seconds;
    Held lone;
    lone.kind = Held::Kind::LoneLength;
    lone.seconds = seconds;
    held_.push_back(std::move(lone));
    return;
  }
  held_[last_].seconds = seconds;
  held_[last_].ownLength = true;
  open_ = false;
}

void TaggedTracks::trackLocation(std::string_view location) {
  if (through_) {
    out_.trackLocation(location);
    return;
  }
  if (last_ == SIZE_MAX) return;
  heldBytes_ += location.size();
  held_[last_].location = location;
}

void TaggedTracks::moreTitle(std::string_view piece) {
  passThrough();
  out_.moreTitle(piece);
}

void TaggedTracks::moreLocation(std::string_view piece) {
  passThrough();
  out_.moreLocation(piece);
}

void TaggedTracks::passThrough() {
  if (through_) return;
  const bool open = open_;
  last_ = SIZE_MAX;  // its file is not read
  passOn();
  through_ = true;
  open_ = open;
}

void TaggedTracks::closeHeld() {
  if (last_ == SIZE_MAX) return;
  Held& track = held_[last_];
  last_ = SIZE_MAX;
  open_ = false;
  if (track.location.empty()) return;
  const std::int64_t seconds = track.ownLength ? track.seconds : track.taken;
  track.fileName = isFileNameTitle(track.title, track.location);
  const bool wanted = reading_ != Reading::Missing || seconds < 0 || track.fileName;
  if (!wanted) return;
  MediaLocation media = resolveMediaLocation(track.location, listPath_);
  if (media.kind != MediaLocation::Kind::Local) return;
  track.request = requests_.size();
  requests_.emplace_back().path = std::move(media.text);
}

void TaggedTracks::passOn() {
  if (!requests_.empty()) reader_.read(requests_);
  for (Held& item : held_) {
    if (item.kind == Held::Kind::PlaylistTitle) {
      out_.playlistTitle(item.title);
      continue;
    }
    if (item.kind == Held::Kind::LoneLength) {
      out_.trackLength(item.seconds);
      continue;
    }
    TrackOrigin origin;
    origin.line = item.line;
    const bool fileName = item.title.empty() || item.fileName;
    origin.title = fileName ? ValueSource::FileName : ValueSource::Playlist;
    const std::int64_t seconds = item.ownLength ? item.seconds : item.taken;
    origin.length = seconds >= 0 ? ValueSource::Playlist : ValueSource::None;
    if (item.request != SIZE_MAX) {
      const TagRequest& request = requests_[item.request];
      origin.path = &request.path;
      origin.exists = request.exists;
      if (request.tags) {
        origin.tags = &*request.tags;
      }
      if (request.tags && reading_ != Reading::EveryWithoutFilling) {
        const MediaTags& tags = *request.tags;
        if (fileName && !tags.title.empty()) {
          item.title = tags.artist.empty() ? tags.title : tags.artist + " - " + tags.title;
          origin.title = ValueSource::Tags;
        }
        if (seconds < 0 && tags.seconds >= 0) {
          // Given as the track's own, so it wins over a lone unknown length before it.
          item.seconds = tags.seconds;
          item.ownLength = true;
          origin.length = ValueSource::Tags;
        }
      }
    }
    if (origins_) origins_(origin);
    out_.beginTrack(item.title, item.line);
    if (item.ownLength) out_.trackLength(item.seconds);
    if (!item.location.empty()) out_.trackLocation(item.location);
  }
  held_.clear();
  requests_.clear();
  heldBytes_ = 0;
}

void TaggedTracks::finish() {
  closeHeld();
  passOn();
}

void readTracks(PlaylistReader& reader, ByteSource& playlist, TrackSink& out, TagReader* tags,
                const std::string& listPath) {
  if (tags == nullptr || reader.tracksShareFiles()) {
    reader.read(playlist, out);
    return;
  }
  TaggedTracks tagged(*tags, listPath, out);
  reader.read(playlist, tagged);
  tagged.finish();
}

}  // namespace quillora
