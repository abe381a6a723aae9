/*
 * Reads an ASX playlist into track reports. read sends the bytes through PlaylistText and
 * ShownLines into AsxScanner and hands each token to AsxEntries. AsxEntries keeps whether it is
 * inside <asx> and inside an <entry>, collects an entry's title, author, first ref and duration
 * into a TrackFields, and reports the entry when it ends. Text goes to at most one target at a
 * time and stops at any ASX element tag; the first <title> outside entries becomes the playlist's
 * title.
 */
#include "compiler/readers/AsxReader.h"

#include <algorithm>
#include <array>

#include "compiler/readers/AsxScanner.h"
#include "compiler/readers/ShownLines.h"
#include "compiler/readers/TrackFields.h"
#include "compiler/text/PlaylistNumbers.h"
#include "compiler/text/PlaylistText.h"

namespace quillora {

namespace {

// The elements of the ASX format. A tag of one ends a text being gathered;
// other tags inside a text (markup in a title) are dropped.
constexpr std::array<std::string_view, 22> kAsxElements{
    "abstract",  "asx",         "author",          "banner",   "base",   "copyright",
    "duration",  "endmarker",   "entry",           "entryref", "event",  "logo",
    "moreinfo",  "param",       "previewduration", "ref",      "repeat", "skin",
    "starttime", "startmarker", "title",           "endtime"};

// Names reach here already lower-cased by the scanner, so an exact comparison matches any letter
// case in the file.
bool isAsxElement(std::string_view name) {
  return std::find(kAsxElements.begin(), kAsxElements.end(), name) != kAsxElements.end();
}

// Makes tracks of the scanner's tokens.
class AsxEntries {
 public:
  explicit AsxEntries(TrackSink& tracks) : tracks_(tracks) {}

  void token(const AsxToken& token) {
    switch (token.kind) {
      case AsxToken::Kind::StartTag:
        start(token);
        break;
      case AsxToken::Kind::EndTag:
        if (isAsxElement(token.name)) endGathering();
        if (token.name == "entry") endEntry();
        // The end of <asx> reports any open entry and stops later entries from counting; seenAsx_
        // stays set, so end still accepts the file.
        if (token.name == "asx") {
          endEntry();
          inAsx_ = false;
        }
        break;
      case AsxToken::Kind::Text:
        // Text while nothing is gathered (between entries, inside unknown elements) is dropped;
        // text past kTextLimit fails with the line of the tag that opened it.
        if (gathering_ != nullptr && !gathering_->append(token.text)) {
          throw PlaylistError(gatheringLine_, "the text of <" + gatheringElement_ + "> is " +
                                                  longerThan(kTextLimit));
        }
        break;
      case AsxToken::Kind::Declaration:
        break;
    }
  }

  void end() {
    endGathering();
    endEntry();
    // Files named .asx that are no playlist at all (Windows Media files) exist.
    if (!seenAsx_) throw PlaylistError(1, "not an ASX playlist");
  }

 private:
  void start(const AsxToken& token) {
    if (token.name == "asx") {
      seenAsx_ = inAsx_ = true;
      return;
    }
    // Tags before <asx> or after </asx> are passed over.
    if (!inAsx_) return;
    if (isAsxElement(token.name)) endGathering();
    if (token.name == "entry") {
      endEntry();
      entry_.begin(token.line);
      inEntry_ = true;
      // A self-closing <entry/> is reported at once as an entry with no fields.
      if (token.selfClosing) endEntry();
    } else if (token.name == "title") {
      if (inEntry_) {
        takeText(token, TrackField::Title);
      } else if (!nameTaken_) {
        nameTaken_ = true;
        name_.clear();
        gather(name_, token);
      }
    } else if (token.name == "author") {
      if (inEntry_) takeText(token, TrackField::Artist);
    } else if (token.name == "ref") {
      const std::string* href = token.attribute("href");
      // Only the first <ref> with an href sets the location; later ones are ignored.
      if (inEntry_ && href != nullptr && !entry_.has(TrackField::Location)) {
        appendValue(entry_.take(TrackField::Location), *href, token);
      }
    } else if (token.name == "duration") {
      const std::string* value = token.attribute("value");
      if (inEntry_ && value != nullptr && !entry_.has(TrackField::Duration)) {
        appendValue(entry_.take(TrackField::Duration), *value, token);
        // The duration keeps its text as written, and its value in seconds is set beside it.
        entry_.setSeconds(secondsOfClock(*value));
      }
    }
  }

  void takeText(const AsxToken& token, TrackField field) {
    // The first <title> or <author> of an entry wins; a second one gathers nothing.
    if (entry_.has(field)) return;
    FoldedText& text = entry_.take(field);
    gather(text, token);
  }

  void gather(FoldedText& into, const AsxToken& token) {
    // A self-closing element has no text, so the field stays taken but empty.
    if (token.selfClosing) return;
    gathering_ = &into;
    gatheringLine_ = token.line;
    gatheringElement_ = token.name;
    gatheringName_ = &into == &name_;
  }

  void endGathering() {
    if (gathering_ == nullptr) return;
    // The playlist's title is reported only when its gathering ends, and only when non-empty.
    if (gatheringName_ && !name_.text().empty()) tracks_.playlistTitle(name_.text());
    gathering_ = nullptr;
  }

  void appendValue(FoldedText& into, const std::string& value, const AsxToken& token) {
    if (!into.append(value)) {
      throw PlaylistError(token.line,
                          "an attribute of <" + token.name + "> is " + longerThan(kTextLimit));
    }
  }

  void endEntry() {
    if (!inEntry_) return;
    endGathering();
    inEntry_ = false;
    // Gathering ends first so that a title still open at </entry> or the next <entry> is complete
    // when reported.
    entry_.report(tracks_);
  }

  TrackSink& tracks_;
  bool seenAsx_ = false;  // an <asx> tag has occurred
  bool inAsx_ = false;    // entries count: after <asx>, before </asx>
  bool inEntry_ = false;
  TrackFields entry_;
  FoldedText name_;
  bool nameTaken_ = false;  // the playlist's <title> has occurred (the first counts)
  FoldedText* gathering_ = nullptr;
  bool gatheringName_ = false;
  std::uint64_t gatheringLine_ = 0;
  std::string gatheringElement_;
};

}  // namespace

void AsxReader::read(ByteSource& playlist, TrackSink& tracks) {
  PlaylistText text(playlist);
  ShownLines shown(text, tracks);
  AsxScanner scanner(shown, blockSize_);
  AsxEntries entries(tracks);
  AsxToken token;
  // Only the very first token can change the encoding: a declaration after any text or tag is
  // ignored.
  bool first = true;
  while (scanner.next(token)) {
    // A declared encoding of one byte a character counts unless a byte-order
    // mark has said otherwise.
    if (first && token.kind == AsxToken::Kind::Declaration && !text.marked()) {
      if (const std::string* encoding = token.attribute("encoding")) {
        if (const auto table = singleByteCharset(*encoding)) scanner.decodeWith(*table);
      }
    }
    first = false;
    entries.token(token);
  }
  entries.end();
}

}  // namespace quillora
