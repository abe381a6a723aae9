#include "compiler/check/PlaylistCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/FileTypes.h"
#include "compiler/MediaLocation.h"
#include "compiler/readers/M3uReader.h"
#include "compiler/readers/PlaylistReader.h"
#include "compiler/readers/PlaylistReaders.h"
#include "compiler/readers/PlsReader.h"
#include "compiler/text/PageText.h"
#include "compiler/text/TrackLength.h"

namespace quillora {

namespace {

// FNV-1a: 64 bits keep a false "duplicate" among a million tracks below one
// chance in ten million, with the line at 16 bytes a track (FirstLines)
// instead of the whole location.
constexpr std::uint64_t kHashStart = 0xcbf29ce484222325;
std::uint64_t locationHash(std::string_view text, std::uint64_t hash = kHashStart) {
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  return hash;
}

// The line that first gave each location hash: 16 bytes a location in an
// open table cut into 256 parts by the hash, each grown by a quarter on its
// own once 85% full, so about 20 bytes a location (a map of nodes took 42),
// and no growth holds more than a part twice.
class FirstLines {
 public:
  // The line that gave `hash` first, or nothing when none did (this one is
  // then kept).
  std::optional<std::uint64_t> firstLine(std::uint64_t hash, std::uint64_t line) {
    // FNV-1a leaves its bits poorly mixed for an index.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccd;
    hash ^= hash >> 33;
    Part& part = parts_[hash >> 56];
    if (20 * (part.used + 1) > 17 * part.slots.size()) grow(part);
    Slot& slot = find(part, hash);
    if (slot.line != kEmpty) return slot.line;
    slot = {hash, line};
    ++part.used;
    return std::nullopt;
  }

 private:
  static constexpr std::uint64_t kEmpty = UINT64_MAX;
  struct Slot {
    std::uint64_t hash = 0;
    std::uint64_t line = kEmpty;
  };
  struct Part {
    std::vector<Slot> slots;
    std::size_t used = 0;
  };

  // The slot that holds `hash`, or the empty one where it goes.
  static Slot& find(Part& part, std::uint64_t hash) {
    const std::size_t size = part.slots.size();
    // The hash's low 32 bits scaled to the part's size (a part holds far
    // fewer than 2^32 slots).
    auto at = static_cast<std::size_t>(((hash & 0xFFFFFFFF) * size) >> 32);
    for (;; at = at + 1 == size ? 0 : at + 1) {
      Slot& slot = part.slots[at];
      if (slot.line == kEmpty || slot.hash == hash) return slot;
    }
  }
  static void grow(Part& part) {
    std::vector<Slot> old(std::max<std::size_t>(16, part.slots.size() + part.slots.size() / 4));
    old.swap(part.slots);
    for (const Slot& slot : old) {
      if (slot.line != kEmpty) find(part, slot.hash) = slot;
    }
  }

  std::array<Part, 256> parts_;
};

// Findings in the order of the playlist's lines. The reader reports a track
// once it is whole, after the lines that follow its own (an M3U's media line,
// a CUE track's length): a finding goes out once nothing can come before it,
// so only the findings between two tracks are held.
class OrderedFindings {
 public:
  explicit OrderedFindings(const std::function<void(const Finding&)>& report) : report_(report) {}

  // On one line, findings keep the order they were found in.
  void add(std::uint64_t line, std::string message) {
    // The queue is nearly in order already: the search starts from the back.
    auto at = held_.end();
    while (at != held_.begin() && std::prev(at)->line > line) --at;
    held_.insert(at, {line, std::move(message)});
  }

  // Reports every finding before `line`.
  void releaseBefore(std::uint64_t line) {
    while (!held_.empty() && held_.front().line < line) {
      report_(held_.front());
      held_.pop_front();
      ++count_;
    }
  }
  void releaseAll() { releaseBefore(UINT64_MAX); }

  std::uint64_t count() const { return count_; }

 private:
  const std::function<void(const Finding&)>& report_;
  std::deque<Finding> held_;
  std::uint64_t count_ = 0;
};

// Missing files and duplicate entries.
class LocationCheck {
 public:
  LocationCheck(Platform& platform, std::string listPath, bool tracksShareFiles, bool uris)
      : platform_(platform),
        listPath_(std::move(listPath)),
        tracksShareFiles_(tracksShareFiles),
        uris_(uris) {}

  void check(std::string_view location, std::uint64_t line, OrderedFindings& findings) {
    if (location.empty()) return;
    MediaLocation resolved = resolveMediaLocation(location, listPath_, uris_);
    if (tracksShareFiles_) {
      if (resolved.text == previous_) return;
      previous_ = resolved.text;
    }
    if (const auto first = firstLines_.firstLine(locationHash(resolved.text), line)) {
      findings.add(line, "duplicate of line " + std::to_string(*first));
      return;
    }
    const bool missing =
        resolved.kind == MediaLocation::Kind::Windows ||
        (resolved.kind == MediaLocation::Kind::Local && !platform_.fileExists(resolved.text));
    if (missing) findings.add(line, "missing file " + quotedInFinding(resolved.text));
  }

  // A location too long to hold (it came in pieces), by the hash of its
  // bytes as written: no file has such a path.
  void checkLong(std::uint64_t hash, std::string_view start, std::uint64_t line,
                 OrderedFindings& findings) {
    if (const auto first = firstLines_.firstLine(hash, line)) {
      findings.add(line, "duplicate of line " + std::to_string(*first));
      return;
    }
    if (resolveMediaLocation(start, listPath_, uris_).kind != MediaLocation::Kind::Remote)
      findings.add(line, "missing file " + excerpt(start));
  }

 private:
  Platform& platform_;
  std::string listPath_;
  bool tracksShareFiles_;
  bool uris_;
  std::string previous_;
  FirstLines firstLines_;
};

// The entries that a playlist lists apart from its tracks, counted by one
// read of its own that passes over every fault it can.
class EntryCount : public TracksIgnored {
 public:
  bool looksForFaults() const override { return true; }
  bool passOverLength(const PlaylistError&) override { return true; }
  bool passOverLine(const PlaylistError&) override { return true; }
  void listedEntry(std::string_view, std::uint64_t) override { ++entries; }

  std::uint64_t entries = 0;
};

// Thrown at the first line that holds a NUL byte: no text playlist does.
struct NotText {
  std::uint64_t line;
};

// What the reader reports and finds, turned into findings.
class CheckedPlaylist : public TrackSink {
 public:
  CheckedPlaylist(Platform& platform, const std::string& listPath, PlaylistType type,
                  bool tracksShareFiles, OrderedFindings& findings)
      : platform_(platform),
        listPath_(listPath),
        type_(type),
        findings_(findings),
        locations_(platform, listPath, tracksShareFiles, writesUris(type)) {}

  bool looksForFaults() const override { return true; }
  void textLine(std::string_view line, std::uint64_t number) override {
    // A video or any other binary file under a playlist's name: one finding,
    // not one per line of bytes.
    if (line.find('\0') != std::string_view::npos) throw NotText{number};
    // A long line comes in pieces: one finding for it.
    if (number != invalidLine_ && !isValidUtf8(line)) {
      invalidLine_ = number;
      findings_.add(number, "bytes that are not valid UTF-8 (read as Windows-1252)");
    }
  }

  void playlistTitle(std::string_view) override {}
  void moreTitle(std::string_view) override {}

  void beginTrack(std::string_view, std::uint64_t line) override {
    settleLocation();
    // Tracks come in line order: nothing the reader reports later is before this line.
    findings_.releaseBefore(line);
    trackLine_ = line;
    lengthLine_ = 0;
  }

  void lengthLine(std::uint64_t number) override {
    settleLocation();
    lengthLine_ = number;
  }

  void trackLength(std::int64_t seconds) override {
    settleLocation();
    const std::uint64_t line = std::exchange(lengthLine_, 0);
    if (seconds == kUnknownLength) findings_.add(line != 0 ? line : trackLine_, "unknown length");
  }

  // Every malformed length is found; the reader goes on without it.
  bool passOverLength(const PlaylistError& fault) override {
    settleLocation();
    lengthLine_ = 0;
    findings_.add(fault.lineNumber(), fault.reason());
    return true;
  }

  // A location is checked once no more of it can come.
  void trackLocation(std::string_view location) override { holdLocation(location, trackLine_); }
  void listedEntry(std::string_view location, std::uint64_t line) override {
    holdLocation(location, line);
  }
  void moreLocation(std::string_view piece) override {
    if (!location_) return;
    if (!location_->pieces) {
      location_->pieces = true;
      location_->hash = locationHash(location_->text);
      location_->text.resize(std::min<std::size_t>(location_->text.size(), 64));
    }
    location_->hash = locationHash(piece, location_->hash);
  }
  // Checks the location held; call when the playlist has been read.
  void settleLocation() {
    if (!location_) return;
    if (location_->pieces) {
      locations_.checkLong(location_->hash, location_->text, location_->line, findings_);
    } else {
      locations_.check(location_->text, location_->line, findings_);
    }
    location_.reset();
  }

  void declaredEntries(std::string_view written, std::optional<std::uint64_t> count,
                       std::uint64_t line) override {
    settleLocation();
    // The count may come before the entries: they are counted by a read of their own.
    if (!entries_) entries_ = countEntries();
    if (count == *entries_) return;
    findings_.add(line, std::string(kPlsEntryCountKey) + "=" + std::string(written) +
                            " but the playlist has " + std::to_string(*entries_) +
                            (*entries_ == 1 ? " entry" : " entries"));
  }

  void streamingTag(std::string_view tag, std::uint64_t line) override {
    settleLocation();
    if (streamingSeen_) return;
    streamingSeen_ = true;
    findings_.add(line, "this is an HLS streaming manifest (" + std::string(tag) +
                            "), not a playlist of tracks");
  }

 private:
  // The location reported last, until no more of it can come: the start of
  // one that comes in pieces, with the hash of all its bytes.
  struct HeldLocation {
    std::string text;
    std::uint64_t line;
    bool pieces = false;
    std::uint64_t hash = 0;
  };
  void holdLocation(std::string_view location, std::uint64_t line) {
    settleLocation();
    location_.emplace(HeldLocation{std::string(location), line});
  }

  std::uint64_t countEntries() {
    EntryCount count;
    const std::unique_ptr<ByteSource> raw = platform_.openForReading(listPath_);
    readerFor(type_)->read(*raw, count);
    return count.entries;
  }

  Platform& platform_;
  const std::string& listPath_;
  PlaylistType type_;
  OrderedFindings& findings_;
  LocationCheck locations_;
  std::uint64_t trackLine_ = 0;   // of the track begun last
  std::uint64_t lengthLine_ = 0;  // of the length reported next, when it has a line of its own
  std::optional<std::uint64_t> entries_;
  bool streamingSeen_ = false;
  std::uint64_t invalidLine_ = 0;  // the line last found not valid UTF-8
  std::optional<HeldLocation> location_;
};

}  // namespace

std::uint64_t checkPlaylist(Platform& platform, const std::string& listPath,
                            const std::function<void(const Finding&)>& report) {
  OrderedFindings findings(report);
  const PlaylistType type = playlistTypeOf(listPath);
  const std::unique_ptr<PlaylistReader> reader = readerFor(type);
  if (!reader) {
    findings.add(0, wrongPlaylistTypeText());
    findings.releaseAll();
    return findings.count();
  }
  CheckedPlaylist checked(platform, listPath, type, reader->tracksShareFiles(), findings);
  try {
    const std::unique_ptr<ByteSource> raw = platform.openForReading(listPath);
    reader->read(*raw, checked);
    checked.settleLocation();
  } catch (const PlaylistError& error) {
    checked.settleLocation();
    findings.add(error.lineNumber(), error.reason());
  } catch (const NotText& binary) {
    findings.add(binary.line, "this is not a text playlist: it holds binary data");
  } catch (const FileError& error) {
    findings.add(0, error.what());
  } catch (const std::bad_alloc&) {
    findings.add(0, "not enough memory to check the playlist");
  }
  findings.releaseAll();
  return findings.count();
}

std::string quotedInFinding(std::string_view text) {
  std::string out = "\"";
  for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  return out + "\"";
}

}  // namespace quillora
