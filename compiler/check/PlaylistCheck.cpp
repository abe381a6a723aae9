#include "compiler/check/PlaylistCheck.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "compiler/FileTypes.h"
#include "compiler/readers/M3uReader.h"
#include "compiler/readers/PlaylistReader.h"
#include "compiler/readers/PlaylistReaders.h"
#include "compiler/text/LineReader.h"
#include "compiler/text/PageText.h"
#include "compiler/text/PlaylistText.h"
#include "compiler/text/TrackLength.h"
#include "platform/PathText.h"

namespace quillora {

namespace {

constexpr std::string_view kStreamingMark = "#EXT-X-";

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

Resolved resolve(std::string_view location, const std::string& listPath) {
  std::string path;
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
    path = location;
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

// Findings come from two places that run at different points of the file:
// the line scan, ahead, and the reader's reports, behind. Each keeps its own
// queue in line order; a finding goes out once nothing can come before it,
// so only the findings between two tracks are held.
class OrderedFindings {
 public:
  explicit OrderedFindings(const std::function<void(const Finding&)>& report) : report_(report) {}

  void scanned(std::uint64_t line, std::string message) {
    insert(scanned_, {line, std::move(message)});
  }
  void read(std::uint64_t line, std::string message) { insert(read_, {line, std::move(message)}); }

  // Reports every finding before `line`; on equal lines the scan's go first.
  void releaseBefore(std::uint64_t line) {
    for (;;) {
      const bool fromScan = !scanned_.empty() && scanned_.front().line < line &&
                            (read_.empty() || scanned_.front().line <= read_.front().line);
      const bool fromRead = !fromScan && !read_.empty() && read_.front().line < line;
      if (!fromScan && !fromRead) return;
      std::deque<Finding>& queue = fromScan ? scanned_ : read_;
      report_(queue.front());
      queue.pop_front();
      ++count_;
    }
  }
  void releaseAll() { releaseBefore(UINT64_MAX); }

  std::uint64_t count() const { return count_; }

 private:
  // Each queue is nearly in order already: the search starts from the back.
  static void insert(std::deque<Finding>& queue, Finding finding) {
    auto at = queue.end();
    while (at != queue.begin() && std::prev(at)->line > finding.line) --at;
    queue.insert(at, std::move(finding));
  }

  const std::function<void(const Finding&)>& report_;
  std::deque<Finding> scanned_, read_;
  std::uint64_t count_ = 0;
};

// Missing files and duplicate entries.
class LocationCheck {
 public:
  // In a CUE sheet the tracks of one FILE follow each other with the same
  // location: that is one file, not a duplicate.
  LocationCheck(Platform& platform, std::string listPath, bool tracksShareFiles)
      : platform_(platform), listPath_(std::move(listPath)), tracksShareFiles_(tracksShareFiles) {}

  template <typename Add>
  void check(std::string_view location, std::uint64_t line, Add add) {
    if (location.empty()) return;
    Resolved resolved = resolve(location, listPath_);
    if (tracksShareFiles_) {
      if (resolved.text == previous_) return;
      previous_ = resolved.text;
    }
    const auto [first, isNew] = firstLines_.try_emplace(locationHash(resolved.text), line);
    if (!isNew) {
      add(line, "duplicate of line " + std::to_string(first->second));
      return;
    }
    const bool missing =
        resolved.kind == Resolved::Kind::Windows ||
        (resolved.kind == Resolved::Kind::Local && !platform_.fileExists(resolved.text));
    if (missing) add(line, "missing file " + quoted(resolved.text));
  }

 private:
  Platform& platform_;
  std::string listPath_;
  bool tracksShareFiles_;
  std::string previous_;
  std::unordered_map<std::uint64_t, std::uint64_t> firstLines_;  // location hash -> first line
};

// The value of a PLS line "KeyN=value" whose key begins with `key`, matched
// as PlsReader matches its keys: after leading blanks, in this letter case.
std::optional<std::string_view> plsValue(std::string_view body, std::string_view key) {
  if (!body.starts_with(key)) return std::nullopt;
  const auto equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return body.substr(equals + 1);
}

// A PLS entry is its File line; Title and Length lines only describe one.
std::uint64_t countPlsEntries(ByteSource& raw) {
  PlaylistText text(raw);
  LineReader lines(text);
  std::uint64_t entries = 0;
  std::string_view line;
  while (lines.next(line)) {
    if (plsValue(skipBlanks(line), "File")) ++entries;
  }
  return entries;
}

// Whether `text` is a whole decimal number equal to `count`.
bool saysCount(std::string_view text, std::uint64_t count) {
  text = trimTrailingBlanks(skipBlanks(text));
  if (text.empty() || text.size() > 19) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value == count;
}

// What only the lines themselves show, checked as the reader is handed each
// line: bytes that are not UTF-8, an HLS manifest, every malformed length and
// PLS entries.
class LineScan {
 public:
  LineScan(PlaylistType type, OrderedFindings& findings, LocationCheck& locations,
           std::uint64_t plsEntries)
      : type_(type), findings_(findings), locations_(locations), plsEntries_(plsEntries) {}

  // Checks one line; returns the text the reader gets in its place, which
  // differs only where the reader would stop at a malformed length.
  std::string_view line(std::string_view line, std::uint64_t number) {
    if (!isValidUtf8(line)) {
      findings_.scanned(number, "bytes that are not valid UTF-8 (read as Windows-1252)");
    }
    const std::string_view body = skipBlanks(line);
    if (type_ == PlaylistType::M3u) return m3uLine(line, body, number);
    if (type_ == PlaylistType::Pls) return plsLine(line, body, number);
    return line;
  }

  // The last line whose length was malformed: the reader sees it as unknown.
  std::uint64_t replacedLine() const { return replacedLine_; }

 private:
  std::string_view m3uLine(std::string_view line, std::string_view body, std::uint64_t number) {
    if (!streamingSeen_ && body.starts_with(kStreamingMark)) {
      streamingSeen_ = true;
      const std::string_view tag = body.substr(0, body.find(':'));
      findings_.scanned(number, "this is an HLS streaming manifest (" + std::string(tag) +
                                    "), not a playlist of tracks");
    }
    if (!body.starts_with(kM3uTrackMark)) return line;
    const std::string_view entry = body.substr(kM3uTrackMark.size());
    const std::size_t comma = findTitleComma(entry);
    // Without a comma the reader rejects the whole line, which it reports.
    if (comma == std::string_view::npos) return line;
    const std::string_view length = entry.substr(0, comma);
    if (parseLength(length).kind != ParsedLength::Kind::Invalid) return line;
    malformed(length, number);
    replacement_.assign(kM3uTrackMark);
    replacement_ += "-1";
    replacement_ += entry.substr(comma);
    return replacement_;
  }

  std::string_view plsLine(std::string_view line, std::string_view body, std::uint64_t number) {
    if (const auto file = plsValue(body, "File")) {
      locations_.check(trimTrailingBlanks(*file), number,
                       [this](std::uint64_t at, std::string message) {
                         findings_.scanned(at, std::move(message));
                       });
    } else if (const auto declared = plsValue(body, "NumberOfEntries")) {
      if (!saysCount(*declared, plsEntries_)) {
        findings_.scanned(number, "NumberOfEntries=" + std::string(trimTrailingBlanks(*declared)) +
                                      " but the playlist has " + std::to_string(plsEntries_) +
                                      (plsEntries_ == 1 ? " entry" : " entries"));
      }
    } else if (body.starts_with("Lengt")) {
      // As the reader takes it: the six characters of "Length", then up to "=".
      const std::string_view rest = body.substr(std::min<std::size_t>(6, body.size()));
      const auto equals = rest.find('=');
      if (equals != std::string_view::npos &&
          parseLength(rest.substr(equals + 1)).kind == ParsedLength::Kind::Invalid) {
        malformed(rest.substr(equals + 1), number);
        // An empty line: the reader goes on as if the length were not there.
        return {};
      }
    }
    return line;
  }

  void malformed(std::string_view length, std::uint64_t number) {
    findings_.scanned(number, "the length " + excerpt(length) + " is not a number");
    replacedLine_ = number;
  }

  PlaylistType type_;
  OrderedFindings& findings_;
  LocationCheck& locations_;
  std::uint64_t plsEntries_;
  bool streamingSeen_ = false;
  std::uint64_t replacedLine_ = 0;
  std::string replacement_;
};

// The playlist's lines, scanned and handed to the reader one at a time, so
// that the reader has dealt with every line before the next is scanned.
// Lines end in "\n" whatever ended them, so the reader counts them alike.
class ScannedLines : public ByteSource {
 public:
  ScannedLines(ByteSource& raw, LineScan& scan) : text_(raw), lines_(text_), scan_(scan) {}

  std::size_t read(char* buffer, std::size_t size) override {
    if (!pending_ && !nextLine()) return 0;
    const std::size_t count = std::min(size, line_.size());
    std::copy_n(line_.data(), count, buffer);
    line_.remove_prefix(count);
    if (count < size && line_.empty()) {
      buffer[count] = '\n';
      pending_ = false;
      return count + 1;
    }
    return count;
  }

  std::uint64_t lineNumber() const { return lines_.lineNumber(); }

 private:
  bool nextLine() {
    if (!lines_.next(line_)) return false;
    line_ = scan_.line(line_, lines_.lineNumber());
    pending_ = true;
    return true;
  }

  PlaylistText text_;
  LineReader lines_;
  LineScan& scan_;
  std::string_view line_;  // what is left of the line being handed out
  bool pending_ = false;   // a line, or its "\n", is still to be handed out
};

// The reader's reports: missing files, duplicates and unknown lengths.
class CheckedTracks : public TrackSink {
 public:
  CheckedTracks(PlaylistType type, OrderedFindings& findings, LocationCheck& locations,
                const ScannedLines* lines, const LineScan* scan)
      : type_(type), findings_(findings), locations_(locations), lines_(lines), scan_(scan) {}

  void playlistTitle(std::string_view) override {}

  void beginTrack(std::string_view, std::uint64_t line) override {
    // Tracks come in line order: nothing the reader reports later is before this line.
    findings_.releaseBefore(line);
    line_ = line;
  }

  void trackLength(std::int64_t seconds) override {
    if (seconds != kUnknownLength) return;
    // A PLS length stands on a line of its own, the one being read.
    std::uint64_t line = line_;
    if (type_ == PlaylistType::Pls && lines_ != nullptr) line = lines_->lineNumber();
    if (scan_ != nullptr && scan_->replacedLine() == line) return;
    findings_.read(line, "unknown length");
  }

  void trackLocation(std::string_view location) override {
    locations_.check(location, line_, [this](std::uint64_t at, std::string message) {
      findings_.read(at, std::move(message));
    });
  }

 private:
  PlaylistType type_;
  OrderedFindings& findings_;
  LocationCheck& locations_;
  const ScannedLines* lines_;
  const LineScan* scan_;
  std::uint64_t line_ = 0;  // of the track begun last
};

// The formats read line by line, whose lines the scan sees as the reader
// does. The XML formats go to expat as they are: it reads the encoding they
// declare and rejects bytes that do not fit it.
bool scannedByLine(PlaylistType type) {
  return type == PlaylistType::M3u || type == PlaylistType::Pls || type == PlaylistType::Cue ||
         type == PlaylistType::Asx;
}

}  // namespace

std::uint64_t checkPlaylist(Platform& platform, const std::string& listPath,
                            const std::function<void(const Finding&)>& report) {
  OrderedFindings findings(report);
  const PlaylistType type = playlistTypeOf(listPath);
  const std::unique_ptr<PlaylistReader> reader = readerFor(type);
  if (!reader) {
    findings.read(0, wrongPlaylistTypeText());
    findings.releaseAll();
    return findings.count();
  }
  try {
    // NumberOfEntries may come before the entries: they are counted first.
    const std::uint64_t plsEntries =
        type == PlaylistType::Pls ? countPlsEntries(*platform.openForReading(listPath)) : 0;
    const std::unique_ptr<ByteSource> raw = platform.openForReading(listPath);
    LocationCheck locations(platform, listPath, type == PlaylistType::Cue);
    if (scannedByLine(type)) {
      LineScan scan(type, findings, locations, plsEntries);
      ScannedLines lines(*raw, scan);
      CheckedTracks tracks(type, findings, locations, &lines, &scan);
      reader->read(lines, tracks);
    } else {
      CheckedTracks tracks(type, findings, locations, nullptr, nullptr);
      reader->read(*raw, tracks);
    }
  } catch (const PlaylistError& error) {
    findings.read(error.lineNumber(), error.reason());
  } catch (const FileError& error) {
    findings.read(0, error.what());
  }
  findings.releaseAll();
  return findings.count();
}

}  // namespace quillora
