#include "compiler/readers/PlsReader.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace quillora {

namespace {

// Whether `body` begins with `key` (lower case) in any letter case, as
// players read PLS keys: "File1", "file1" and "FILE1" are one key.
bool hasKey(std::string_view body, std::string_view key) {
  if (body.size() < key.size()) return false;
  std::size_t i = 0;
  // Four letters at a time: a letter's two cases differ in bit 5 alone.
  for (; i + 4 <= key.size(); i += 4) {
    std::uint32_t read, wanted;
    std::memcpy(&read, body.data() + i, 4);
    std::memcpy(&wanted, key.data() + i, 4);
    if ((read | 0x20202020u) != wanted) return false;
  }
  for (; i < key.size(); ++i) {
    if ((body[i] | 0x20) != key[i]) return false;
  }
  return true;
}

// The value of a line "KeyN=value" whose key begins with `key`.
std::optional<std::string_view> valueOf(std::string_view body, std::string_view key) {
  if (!hasKey(body, key)) return std::nullopt;
  const auto equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return body.substr(equals + 1);
}

// The entry number N of a key "TitleN" after its name: the digits up to "=".
// Keys without one share the number 0.
std::uint64_t entryNumber(std::string_view digits) {
  std::uint64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return number;
}

// A count as written: a whole decimal number between blanks.
std::optional<std::uint64_t> wholeCount(std::string_view text) {
  text = trimTrailingBlanks(skipBlanks(text));
  // Nineteen digits always fit in 64 bits.
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// A FileN line is its track's location, paired by N with the TitleN line
// before or after it, for a sink that wants it; a sink that looks for faults
// is told of each as an entry, for every FileN line is one, titled or not.
class FileLocations {
 public:
  void fileLine(std::string_view body, LineReader& lines, TrackSink& tracks, bool faults,
                bool locations) {
    const std::uint64_t number = lines.lineNumber();
    const auto equals = body.find('=');
    if (equals == std::string_view::npos) return;
    if (lines.goesOn()) {
      // A location too long to hold: told in pieces to a sink that looks for
      // faults; no file has such a name, so no track is paired with it.
      if (!faults) return;
      bool first = true;
      putTrimmedPieces(lines, body.substr(equals + 1), [&](std::string_view piece) {
        first ? tracks.listedEntry(piece, number) : tracks.moreLocation(piece);
        first = false;
      });
      return;
    }
    const std::string_view location = trimTrailingBlanks(body.substr(equals + 1));
    if (faults) tracks.listedEntry(location, number);
    if (!locations) return;
    const std::uint64_t entry = entryNumber(body.substr(4, equals - 4));
    if (opened_ && entry == titleEntry_) {
      tracks.trackLocation(location);
      return;
    }
    // Most playlists give FileN right before TitleN: one is held at a time,
    // and the rest wait by their number where the keys come grouped.
    if (hasPending_) waiting_.insert_or_assign(pendingEntry_, std::move(pending_));
    pendingEntry_ = entry;
    pending_.assign(location);
    hasPending_ = true;
  }

  // A track began, its key's number being `entry`.
  void trackBegun(std::uint64_t entry, TrackSink& tracks) {
    titleEntry_ = entry;
    opened_ = true;
    if (hasPending_ && pendingEntry_ == titleEntry_) {
      hasPending_ = false;
      tracks.trackLocation(pending_);
    } else if (!waiting_.empty()) {
      if (const auto found = waiting_.find(titleEntry_); found != waiting_.end()) {
        tracks.trackLocation(found->second);
        waiting_.erase(found);
      }
    }
  }

 private:
  std::uint64_t titleEntry_ = 0;
  bool opened_ = false;
  std::uint64_t pendingEntry_ = 0;
  std::string pending_;  // a FileN line's location before its TitleN line
  bool hasPending_ = false;
  std::unordered_map<std::uint64_t, std::string> waiting_;
};

// `body` begins with the five letters `key` in this letter case: compared
// in place, the usual keys cost no call.
bool startsWith(std::string_view body, const char (&key)[6]) {
  return body.size() >= 5 && std::memcmp(body.data(), key, 5) == 0;
}

enum class Key { Title, Length, File, EntryCount, Other };

// The key of a line in any letter case.
Key keyInAnyCase(std::string_view body) {
  if (hasKey(body, "title")) return Key::Title;
  if (hasKey(body, "lengt")) return Key::Length;
  if (hasKey(body, "file")) return Key::File;
  if (hasKey(body, kPlsEntryCountKeyLower)) return Key::EntryCount;
  return Key::Other;
}

// The key of a line that is not "Title" or "Lengt" as most playlists write
// them: any letter case, and the entries only for a sink told of them.
Key otherKeyOf(std::string_view body, bool entries) {
  if (body.empty()) return Key::Other;
  switch (body[0]) {
    case 'T':
    case 't':
    case 'L':
    case 'l':
      return keyInAnyCase(body);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      return entries ? keyInAnyCase(body) : Key::Other;
    default:
      return Key::Other;
  }
}

}  // namespace

void PlsReader::readLines(LineReader& lines, TrackSink& tracks) {
  // Only a sink that looks for faults is told of the entries and length
  // lines, and only one that wants them of the locations.
  const bool faults = tracks.looksForFaults();
  const bool locations = tracks.wantsPairedLocations();
  FileLocations files;
  std::string_view line;
  while (lines.next(line)) {
    std::string_view body = skipBlanks(line);
    const Key key = startsWith(body, "Title")   ? Key::Title
                    : startsWith(body, "Lengt") ? Key::Length
                                                : otherKeyOf(body, faults || locations);
    switch (key) {
      case Key::Title: {
        std::string_view rest = body.substr(5);
        auto equals = rest.find('=');
        if (equals == std::string_view::npos) {
          rejectLine(tracks, PlaylistError(lines.lineNumber(),
                                           "the Title line has no \"=\": " + excerpt(body)));
          break;
        }
        // Read before the title's further pieces take the line's place.
        const std::uint64_t entry = locations ? entryNumber(rest.substr(0, equals)) : 0;
        tracks.beginTrack(rest.substr(equals + 1), lines.lineNumber());
        std::string_view piece;
        while (lines.more(piece)) tracks.moreTitle(piece);
        if (locations) files.trackBegun(entry, tracks);
        break;
      }
      case Key::Length: {
        // Six characters go: the whole word "Length".
        std::string_view rest = body.substr(std::min<std::size_t>(6, body.size()));
        auto equals = rest.find('=');
        if (equals == std::string_view::npos) {
          rejectLine(tracks, PlaylistError(lines.lineNumber(),
                                           "the Length line has no \"=\": " + excerpt(body)));
          break;
        }
        if (faults) tracks.lengthLine(lines.lineNumber());
        reportLength(tracks, rest.substr(equals + 1), lines.lineNumber());
        break;
      }
      case Key::File:
        files.fileLine(body, lines, tracks, faults, locations);
        break;
      case Key::EntryCount:
        if (!faults) break;
        if (const auto count = valueOf(body, kPlsEntryCountKeyLower)) {
          tracks.declaredEntries(trimTrailingBlanks(*count), wholeCount(*count),
                                 lines.lineNumber());
        }
        break;
      case Key::Other:
        break;
    }
  }
}

}  // namespace quillora
