#include "compiler/readers/XmlPlaylistReader.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "compiler/text/PlaylistNumbers.h"
#include "compiler/text/SingleByteCharset.h"

namespace quillora {

namespace {

// Real playlists nest a handful of elements; expat keeps every open one.
constexpr std::size_t kDepthLimit = 256;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view name, std::string_view known) {
  if (name.size() != known.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (lower(name[i]) != lower(known[i])) return false;
  }
  return true;
}

std::string_view localName(const XML_Char* name) {
  const std::string_view whole(name);
  const std::size_t colon = whole.rfind(':');
  return colon == std::string_view::npos ? whole : whole.substr(colon + 1);
}

// How far a path of element names is matched by the elements open now.
class PathMatch {
 public:
  explicit PathMatch(std::span<const std::string_view> path) : path_(path) {}

  // An element opens at `depth` (the root's is 1); true when it ends the path.
  bool open(std::size_t depth, std::string_view name) {
    if (path_.empty() || depth != matched_ + 1 || matched_ == path_.size() ||
        !sameName(name, path_[matched_])) {
      return false;
    }
    ++matched_;
    return matched_ == path_.size();
  }
  // The element at `depth` closes; true when it was the one that ended the path.
  bool close(std::size_t depth) {
    if (matched_ == 0 || depth != matched_) return false;
    --matched_;
    return depth == path_.size();
  }
  // Whether an element at `depth` stands right inside the path's last element.
  bool justInside(std::size_t depth) const {
    return !path_.empty() && matched_ == path_.size() && depth == matched_ + 1;
  }

 private:
  std::span<const std::string_view> path_;
  std::size_t matched_ = 0;
};

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

// One read: expat's callbacks gather each track's fields and report the
// track when its element ends. Nothing may leave a callback by an
// exception (expat is C): the first one is kept, the parser stopped, and the
// exception thrown again once expat has returned.
class XmlTrackParser {
 public:
  XmlTrackParser(const XmlPlaylistFormat& format, TrackSink& tracks)
      : format_(format),
        tracks_(tracks),
        parser_(XML_ParserCreate(nullptr)),
        trackPath_(format.trackPath),
        namePath_(format.namePath) {
    if (!parser_) throw std::bad_alloc();
    XML_Parser parser = parser_.get();
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetUnknownEncodingHandler(parser, onUnknownEncoding, nullptr);
    // No external DTD or parameter entity is ever read, and with no external
    // entity handler set, a reference to an external entity is left out.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  }

  void parse(ByteSource& source, std::size_t blockSize) {
    const int block =
        static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(blockSize, 1), INT_MAX / 2));
    XML_Parser parser = parser_.get();
    std::uint64_t fed = 0;
    for (;;) {
      void* buffer = XML_GetBuffer(parser, block);
      if (buffer == nullptr) throw std::bad_alloc();
      const std::size_t count = filled(source, static_cast<char*>(buffer), block);
      const bool last = count < static_cast<std::size_t>(block);
      const XML_Status status = XML_ParseBuffer(parser, static_cast<int>(count), last);
      if (failure_) std::rethrow_exception(failure_);
      if (status != XML_STATUS_OK) {
        throw PlaylistError(line(), XML_ErrorString(XML_GetErrorCode(parser)));
      }
      if (last) return;
      // Expat keeps an unfinished piece of markup until it ends.
      fed += count;
      const XML_Index at = XML_GetCurrentByteIndex(parser);
      if (at >= 0 && fed - static_cast<std::uint64_t>(at) > kMarkupLimit) {
        throw PlaylistError(line(), markupTooLong());
      }
    }
  }

 private:
  // Expat's place for an error can depend on where its blocks end, so every
  // block is filled: a file gives the same error whether it is read from a
  // disk or a pipe that hands it over in small pieces.
  static std::size_t filled(ByteSource& source, char* buffer, int block) {
    const auto size = static_cast<std::size_t>(block);
    std::size_t count = 0;
    while (count < size) {
      const std::size_t got = source.read(buffer + count, size - count);
      if (got == 0) break;
      count += got;
    }
    return count;
  }

  static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<XmlTrackParser*>(self)->guarded(
        [&](XmlTrackParser& parser) { parser.start(localName(name), attributes); });
  }
  static void XMLCALL onEnd(void* self, const XML_Char*) {
    static_cast<XmlTrackParser*>(self)->guarded([](XmlTrackParser& parser) { parser.end(); });
  }
  static void XMLCALL onText(void* self, const XML_Char* text, int size) {
    static_cast<XmlTrackParser*>(self)->guarded([&](XmlTrackParser& parser) {
      parser.text(std::string_view(text, static_cast<std::size_t>(size)));
    });
  }
  static int XMLCALL onUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    std::optional<CharsetTable> table;
    try {
      table = singleByteCharset(name);
    } catch (...) {
      return XML_STATUS_ERROR;
    }
    if (!table) return XML_STATUS_ERROR;
    for (std::size_t i = 0; i < table->size(); ++i) info->map[i] = (*table)[i];
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
  }

  template <typename Step>
  void guarded(Step step) {
    if (failure_) return;
    try {
      step(*this);
    } catch (...) {
      failure_ = std::current_exception();
      XML_StopParser(parser_.get(), XML_FALSE);
    }
  }

  std::uint64_t line() const { return XML_GetCurrentLineNumber(parser_.get()); }

  std::string markupTooLong() const { return "a tag or other markup " + longerThan(kMarkupLimit); }

  void start(std::string_view name, const XML_Char** attributes) {
    if (XML_GetCurrentByteCount(parser_.get()) > static_cast<int>(kMarkupLimit)) {
      throw PlaylistError(line(), markupTooLong());
    }
    ++depth_;
    if (depth_ > kDepthLimit) {
      throw PlaylistError(line(),
                          "elements nested more than " + std::to_string(kDepthLimit) + " deep");
    }
    if (depth_ == 1 && (format_.trackPath.empty() || !sameName(name, format_.trackPath[0]))) {
      throw PlaylistError(line(), std::string(format_.notThisFormat));
    }
    if (trackPath_.justInside(depth_)) {
      for (const XmlFieldName& known : format_.childFields) {
        if (sameName(name, known.name) && !track_.has(known.field)) {
          gather(track_.take(known.field), known.field, name);
          break;
        }
      }
    } else if (trackPath_.open(depth_, name)) {
      track_.begin(line());
      for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
        const std::string_view attribute = localName(at[0]);
        for (const XmlFieldName& known : format_.attributeFields) {
          if (sameName(attribute, known.name) && !track_.has(known.field)) {
            if (!track_.take(known.field).append(at[1])) {
              throw PlaylistError(line(), "the value of " + std::string(attribute) + " is " +
                                              longerThan(kTextLimit));
            }
            if (known.field == TrackField::Duration) {
              track_.setSeconds(secondsOfMilliseconds(at[1]));
            }
            break;
          }
        }
      }
    }
    if (namePath_.open(depth_, name) && !nameTaken_) {
      if (format_.nameAttribute.empty()) {
        gather(name_, std::nullopt, name);
      } else {
        for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
          if (!sameName(localName(at[0]), format_.nameAttribute)) continue;
          nameTaken_ = true;
          const std::string title = folded(at[1]);
          if (!title.empty()) tracks_.playlistTitle(title);
          break;
        }
      }
    }
  }

  void end() {
    if (gathering_ != nullptr && depth_ == gatheringDepth_) endGathering();
    if (trackPath_.close(depth_)) {
      if (const std::string_view prefix = format_.locationPrefix; !prefix.empty()) {
        const std::string& location = track_.location().text();
        if (sameName(std::string_view(location).substr(0, prefix.size()), prefix)) {
          track_.take(TrackField::Location).dropFront(prefix.size());
        }
      }
      track_.report(tracks_);
    }
    namePath_.close(depth_);
    --depth_;
  }

  void text(std::string_view piece) {
    if (gathering_ != nullptr && !gathering_->append(piece)) {
      throw PlaylistError(gatheringLine_,
                          "the text of <" + gatheringElement_ + "> is " + longerThan(kTextLimit));
    }
  }

  // The text of the element just opened at depth_ goes to `into`: a track's
  // `field`, or the playlist's name.
  void gather(FoldedText& into, std::optional<TrackField> field, std::string_view element) {
    if (gathering_ != nullptr) return;
    gathering_ = &into;
    // Texts are asked for only while one is gathered: most are white space
    // between tags.
    XML_SetCharacterDataHandler(parser_.get(), onText);
    gatheringField_ = field;
    gatheringDepth_ = depth_;
    gatheringLine_ = line();
    gatheringElement_.assign(element);
  }

  void endGathering() {
    if (!gatheringField_) {
      nameTaken_ = true;
      if (!name_.text().empty()) tracks_.playlistTitle(name_.text());
    } else if (*gatheringField_ == TrackField::Duration) {
      track_.setSeconds(secondsOfMilliseconds(gathering_->text()));
    }
    gathering_ = nullptr;
    XML_SetCharacterDataHandler(parser_.get(), nullptr);
  }

  const XmlPlaylistFormat& format_;
  TrackSink& tracks_;
  Parser parser_;
  std::exception_ptr failure_;
  std::size_t depth_ = 0;
  PathMatch trackPath_;
  PathMatch namePath_;
  TrackFields track_;
  FoldedText name_;
  bool nameTaken_ = false;  // the playlist's name has occurred (the first counts)
  // The text being gathered, the field it is for (none: the playlist's
  // name), and its element: depth, line and name.
  FoldedText* gathering_ = nullptr;
  std::optional<TrackField> gatheringField_;
  std::size_t gatheringDepth_ = 0;
  std::uint64_t gatheringLine_ = 0;
  std::string gatheringElement_;
};

}  // namespace

void XmlPlaylistReader::read(ByteSource& playlist, TrackSink& tracks) {
  XmlTrackParser(format_, tracks).parse(playlist, blockSize_);
}

}  // namespace quillora
