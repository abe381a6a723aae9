#include "compiler/check/PlaylistCheck.h"

#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "compiler/FileTypes.h"
#include "compiler/readers/M3uReader.h"
#include "compiler/readers/PlaylistReader.h"
#include "compiler/readers/PlaylistReaders.h"
#include "compiler/readers/PlsReader.h"
#include "compiler/text/PageText.h"
#include "compiler/text/TrackLength.h"
#include "platform/PathText.h"

namespace quillora {

namespace {

// A playlist text in quotes on one line of the report: control bytes become "?".
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  return out + "\"";
}

// FNV-1a: 64 bits keep a false "duplicate" among a million tracks below one
// chance in ten million, at 16 bytes a track instead of the whole location.
std::uint64_t locationHash(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  return hash;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "C:\..." or "C:/...", and "\\server\share": made on Windows, never here.
bool isWindowsPath(std::string_view path) {
  const bool drive = path.size() >= 2 && isLetter(path[0]) && path[1] == ':' &&
                     (path.size() == 2 || path[2] == '\\' || path[2] == '/');
  return drive || path.starts_with("\\\\");
}

// The scheme of a URL ("http", "file"), or nothing for a path. One letter
// before the colon is a Windows drive, not a scheme.
std::optional<std::string_view> schemeOf(std::string_view location) {
  const auto colon = location.find(':');
  if (colon == std::string_view::npos || colon < 2 || !isLetter(location[0])) return std::nullopt;
  for (char c : location.substr(0, colon)) {
    const bool digit = c >= '0' && c <= '9';
    if (!isLetter(c) && !digit && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return location.substr(0, colon);
}

bool isFileScheme(std::string_view scheme) {
  return scheme.size() == 4 && (scheme[0] | 0x20) == 'f' && (scheme[1] | 0x20) == 'i' &&
         (scheme[2] | 0x20) == 'l' && (scheme[3] | 0x20) == 'e';
}

// Where a track's media is, as this machine would look for it.
struct Resolved {
  enum class Kind { Remote, Windows, Local } kind;
  std::string text;  // a local path; else the location as written
};

// `uri`: the playlist writes locations as URIs (XSPF, WPL, B4S, ASX), so a
// relative one is percent-decoded too ("Solitude%20over.flac").
Resolved resolve(std::string_view location, const std::string& listPath, bool uri) {
  std::string path;
  // "//host/x" is a URL without its scheme, not a path.
  if (location.starts_with("//")) return {Resolved::Kind::Remote, std::string(location)};
  if (const auto scheme = schemeOf(location)) {
    if (!isFileScheme(*scheme)) return {Resolved::Kind::Remote, std::string(location)};
    std::string_view rest = location.substr(scheme->size() + 1);
    if (rest.starts_with("//")) {
      rest.remove_prefix(2);
      const auto slash = rest.find('/');
      const std::string_view host = rest.substr(0, slash);
      // file://C:/x names a drive in the host's place; any other host's files
      // cannot be looked at from here.
      if (isWindowsPath(rest)) return {Resolved::Kind::Windows, std::string(location)};
      if (!host.empty() && host != "localhost")
        return {Resolved::Kind::Remote, std::string(location)};
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    path = percentDecoded(rest);
    // file:///C:/Music/a.mp3
    if (path.starts_with('/') && isWindowsPath(std::string_view(path).substr(1))) {
      return {Resolved::Kind::Windows, std::string(location)};
    }
  } else {
    if (isWindowsPath(location)) return {Resolved::Kind::Windows, std::string(location)};
    path = uri ? percentDecoded(location) : std::string(location);
    // A relative path written on Windows: its files may well sit beside the
    // playlist here too.
    if (!path.starts_with('/') && path.find('\\') != std::string::npos) {
      for (char& c : path) {
        if (c == '\\') c = '/';
      }
    }
  }
  // A relative path starts from the playlist's folder.
  if (!path.starts_with('/')) path = beside(listPath, path);
  return {Resolved::Kind::Local, std::move(path)};
}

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
    Resolved resolved = resolve(location, listPath_, uris_);
    if (tracksShareFiles_) {
      if (resolved.text == previous_) return;
      previous_ = resolved.text;
    }
    const auto [first, isNew] = firstLines_.try_emplace(locationHash(resolved.text), line);
    if (!isNew) {
      findings.add(line, "duplicate of line " + std::to_string(first->second));
      return;
    }
    const bool missing =
        resolved.kind == Resolved::Kind::Windows ||
        (resolved.kind == Resolved::Kind::Local && !platform_.fileExists(resolved.text));
    if (missing) findings.add(line, "missing file " + quoted(resolved.text));
  }

 private:
  Platform& platform_;
  std::string listPath_;
  bool tracksShareFiles_;
  bool uris_;
  std::string previous_;
  std::unordered_map<std::uint64_t, std::uint64_t> firstLines_;  // location hash -> first line
};

// The entries that a playlist lists apart from its tracks, counted by one
// read of its own that passes over every fault it can.
class EntryCount : public TrackSink {
 public:
  bool looksForFaults() const override { return true; }
  void playlistTitle(std::string_view) override {}
  void beginTrack(std::string_view, std::uint64_t) override {}
  void trackLength(std::int64_t) override {}
  void trackLocation(std::string_view) override {}
  bool passOverLength(const PlaylistError&) override { return true; }
  bool passOverLine(const PlaylistError&) override { return true; }
  void listedEntry(std::string_view, std::uint64_t) override { ++entries; }

  std::uint64_t entries = 0;
};

// Locations that XML playlists write are URIs; M3U, PLS and CUE write paths.
bool writesUris(PlaylistType type) {
  return type == PlaylistType::Xspf || type == PlaylistType::Wpl || type == PlaylistType::B4s ||
         type == PlaylistType::Asx;
}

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
    if (!isValidUtf8(line)) {
      findings_.add(number, "bytes that are not valid UTF-8 (read as Windows-1252)");
    }
  }

  void playlistTitle(std::string_view) override {}

  void beginTrack(std::string_view, std::uint64_t line) override {
    // Tracks come in line order: nothing the reader reports later is before this line.
    findings_.releaseBefore(line);
    trackLine_ = line;
    lengthLine_ = 0;
  }

  void lengthLine(std::uint64_t number) override { lengthLine_ = number; }

  void trackLength(std::int64_t seconds) override {
    const std::uint64_t line = std::exchange(lengthLine_, 0);
    if (seconds == kUnknownLength) findings_.add(line != 0 ? line : trackLine_, "unknown length");
  }

  // Every malformed length is found; the reader goes on without it.
  bool passOverLength(const PlaylistError& fault) override {
    lengthLine_ = 0;
    findings_.add(fault.lineNumber(), fault.reason());
    return true;
  }

  void trackLocation(std::string_view location) override {
    locations_.check(location, trackLine_, findings_);
  }

  void listedEntry(std::string_view location, std::uint64_t line) override {
    locations_.check(location, line, findings_);
  }

  void declaredEntries(std::string_view written, std::optional<std::uint64_t> count,
                       std::uint64_t line) override {
    // The count may come before the entries: they are counted by a read of their own.
    if (!entries_) entries_ = countEntries();
    if (count == *entries_) return;
    findings_.add(line, std::string(kPlsEntryCountKey) + "=" + std::string(written) +
                            " but the playlist has " + std::to_string(*entries_) +
                            (*entries_ == 1 ? " entry" : " entries"));
  }

  void streamingTag(std::string_view tag, std::uint64_t line) override {
    if (streamingSeen_) return;
    streamingSeen_ = true;
    findings_.add(line, "this is an HLS streaming manifest (" + std::string(tag) +
                            "), not a playlist of tracks");
  }

 private:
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
  try {
    const std::unique_ptr<ByteSource> raw = platform.openForReading(listPath);
    CheckedPlaylist checked(platform, listPath, type, reader->tracksShareFiles(), findings);
    reader->read(*raw, checked);
  } catch (const PlaylistError& error) {
    findings.add(error.lineNumber(), error.reason());
  } catch (const NotText& binary) {
    findings.add(binary.line, "this is not a text playlist: it holds binary data");
  } catch (const FileError& error) {
    findings.add(0, error.what());
  }
  findings.releaseAll();
  return findings.count();
}

}  // namespace quillora
