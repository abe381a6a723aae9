#include "compiler/readers/CueReader.h"

#include <optional>
#include <utility>

#include "compiler/readers/TrackFields.h"
#include "compiler/text/PlaylistNumbers.h"

namespace quillora {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `keyword` is in lower-case letters: setting bit 5 of a byte gives one of
// them only where the byte is that letter in either case.
bool isKeyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((word[i] | 0x20) != keyword[i]) return false;
  }
  return true;
}

// Whether `body` begins with the word `keyword` (in lower case; the line's
// may be in any case); `rest` is then what follows it, blanks skipped.
[[gnu::always_inline]] inline bool keyword(std::string_view body, std::string_view keyword,
                                           std::string_view& rest) {
  if (body.size() < keyword.size() || !isKeyword(body.substr(0, keyword.size()), keyword)) {
    return false;
  }
  rest = body.substr(keyword.size());
  if (!rest.empty() && !isBlank(rest.front())) return false;
  rest = skipBlanks(rest);
  return true;
}

std::string_view firstWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !isBlank(text[end])) ++end;
  return text.substr(0, end);
}

std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The value after a keyword: a quoted one ends at its closing quote (what
// follows is ignored) or at the line end; an unquoted one is the rest of the
// line.
std::string_view value(std::string_view rest) {
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    return rest.substr(0, rest.find('"'));
  }
  return trimTrailingBlanks(rest);
}

// The file name of a FILE line: its value, without the file type that ends
// an unquoted one ("FILE name.mp3 MP3").
std::string_view fileName(std::string_view rest) {
  if (!rest.empty() && rest.front() == '"') return value(rest);
  rest = trimTrailingBlanks(rest);
  std::size_t end = rest.size();
  while (end > 0 && !isBlank(rest[end - 1])) --end;
  return end == 0 ? rest : trimTrailingBlanks(rest.substr(0, end));
}

// "1", "01", "001": the index that gives a track's position.
bool isIndexOne(std::string_view number) {
  const std::size_t first = number.find_first_not_of('0');
  return first != std::string_view::npos && number.substr(first) == "1";
}

struct CueTrack {
  TrackFields fields;
  std::string sheetPerformer;            // the sheet's PERFORMER in force at the TRACK line
  bool indexed = false;                  // its INDEX 01 has occurred (the first counts)
  std::optional<std::int64_t> position;  // in frames, when that time was well formed
  std::uint64_t file = 0;  // the FILE line in force there (else at TRACK), counted from 1
};

// A sheet read line by line. A track is reported once its length is known:
// at the next track's INDEX 01, or when no such line can come any more.
class CueSheet {
 public:
  explicit CueSheet(TrackSink& tracks) : tracks_(tracks) {}

  // One line, or the first piece of a line that goes on past the reader's
  // hold: a text is then taken from its pieces.
  void line(std::string_view line, LineReader& lines) {
    const std::uint64_t number = lines.lineNumber();
    const std::string_view body = skipBlanks(line);
    if (body.empty()) return;
    std::string_view rest;
    // The first letter picks the keywords that the line may begin with.
    switch (lower(body.front())) {
      case 't':
        if (keyword(body, "track", rest)) {
          track(number);
        } else if (keyword(body, "title", rest)) {
          text(TrackField::Title, keptValue(rest, lines, "TITLE", false));
        }
        break;
      case 'i':
        if (keyword(body, "index", rest)) index(rest);
        break;
      case 'f':
        if (keyword(body, "file", rest)) {
          ++fileCount_;
          fileName_ = keptValue(rest, lines, "FILE", true);
          sheetContext_ = true;
        }
        break;
      case 'p':
        if (keyword(body, "performer", rest)) {
          text(TrackField::Artist, keptValue(rest, lines, "PERFORMER", false));
        }
        break;
      default:
        break;
    }
  }

  void end() {
    if (waiting_) report(slots_[waitingSlot()], kUnknownLength);
    if (open_) report(open(), kUnknownLength);
  }

 private:
  CueTrack& open() { return slots_[openSlot_]; }
  std::size_t waitingSlot() const { return 1 - openSlot_; }

  void track(std::uint64_t number) {
    if (open_) {
      // A track still waiting gets no length: the track after it had no INDEX 01.
      if (waiting_) report(slots_[waitingSlot()], kUnknownLength);
      // The open track now waits for the next one's INDEX 01.
      waiting_ = true;
      openSlot_ = waitingSlot();
    }
    open_ = true;
    sheetContext_ = false;
    CueTrack& track = open();
    track.fields.begin(number);
    track.sheetPerformer = sheetPerformer_;
    track.indexed = false;
    track.position.reset();
    track.file = fileCount_;
    setLocation(track);
  }

  void index(std::string_view rest) {
    const std::string_view number = firstWord(rest);
    if (!open_ || open().indexed || !isIndexOne(number)) return;
    CueTrack& track = open();
    track.indexed = true;
    track.position = cueFrames(trimTrailingBlanks(skipBlanks(rest.substr(number.size()))));
    if (track.file != fileCount_) {
      // A FILE line between the TRACK and its INDEX 01.
      track.file = fileCount_;
      setLocation(track);
    }
    if (waiting_) {
      CueTrack& before = slots_[waitingSlot()];
      std::int64_t seconds = kUnknownLength;
      if (before.position && track.position && before.file == track.file &&
          *track.position >= *before.position) {
        seconds = (*track.position - *before.position) / kCueFramesPerSecond;
      }
      report(before, seconds);
      waiting_ = false;
    }
  }

  // `text` folded, as a reader keeps it; a failure past kTextLimit.
  const std::string& kept(std::string_view text, std::uint64_t number, std::string_view keyword) {
    scratch_.clear();
    keep(text, number, keyword);
    return scratch_.text();
  }
  void keep(std::string_view piece, std::uint64_t number, std::string_view keyword) {
    if (!scratch_.append(piece)) {
      throw PlaylistError(number, "the " + std::string(keyword) + " is " + longerThan(kTextLimit));
    }
  }

  // The value after a keyword (fileName for a FILE line), folded: from the
  // line's pieces when it goes on.
  const std::string& keptValue(std::string_view rest, LineReader& lines, std::string_view keyword,
                               bool file) {
    const std::uint64_t number = lines.lineNumber();
    if (!lines.goesOn()) return kept(file ? fileName(rest) : value(rest), number, keyword);
    scratch_.clear();
    const bool quoted = !rest.empty() && rest.front() == '"';
    if (quoted) rest.remove_prefix(1);
    std::string_view piece = rest;
    bool closed = false;
    do {
      const std::size_t quote = quoted ? piece.find('"') : std::string_view::npos;
      closed = quote != std::string_view::npos;
      keep(piece.substr(0, quote), number, keyword);
    } while (!closed && lines.more(piece));
    // An unquoted file name ends before the file type, its last word.
    const std::string& text = scratch_.text();
    if (file && !quoted && text.find(' ') != std::string::npos) {
      const std::string name = text.substr(0, text.rfind(' '));
      return kept(name, number, keyword);
    }
    return text;
  }

  void text(TrackField field, const std::string& value) {
    if (value.empty()) return;  // an empty value counts as absent
    if (open_ && !sheetContext_) {
      if (!open().fields.has(field)) open().fields.take(field).assignFolded(value);
    } else if (field == TrackField::Artist) {
      sheetPerformer_ = value;
    } else if (!sheetTitleTaken_) {
      sheetTitleTaken_ = true;
      tracks_.playlistTitle(value);
    }
  }

  void setLocation(CueTrack& track) {
    track.fields.take(TrackField::Location).assignFolded(fileName_);
  }

  void report(CueTrack& track, std::int64_t seconds) {
    if (!track.fields.has(TrackField::Artist) && !track.sheetPerformer.empty()) {
      track.fields.take(TrackField::Artist).assignFolded(track.sheetPerformer);
    }
    track.fields.setSeconds(seconds);
    track.fields.report(tracks_);
  }

  TrackSink& tracks_;
  CueTrack slots_[2];  // the open track and the one waiting before it, in turn
  std::size_t openSlot_ = 0;
  bool open_ = false;         // a TRACK line has occurred; its track is open()
  bool waiting_ = false;      // the track before the open one waits for its length
  bool sheetContext_ = true;  // PERFORMER and TITLE lines belong to the sheet
  std::string sheetPerformer_;
  bool sheetTitleTaken_ = false;
  std::uint64_t fileCount_ = 0;
  std::string fileName_;  // of the FILE in force
  FoldedText scratch_;
};

}  // namespace

void CueReader::readLines(LineReader& lines, TrackSink& tracks) {
  CueSheet sheet(tracks);
  std::string_view line;
  while (lines.next(line)) sheet.line(line, lines);
  sheet.end();
}

}  // namespace quillora
