// The XML playlist formats (XSPF, WPL, B4S), each described by where its
// tracks and their fields stand, read by one reader on the expat parser: as a
// stream, in blocks, with no external entity or DTD loaded and entity
// expansion bounded by expat's own protection against "billion laughs"
// files. A file that is not well-formed fails with its line and expat's
// reason.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "compiler/readers/PlaylistReader.h"
#include "compiler/readers/TrackFields.h"

namespace quillora {

// An element or attribute name that gives a track's field.
struct XmlFieldName {
  std::string_view name;
  TrackField field;
};

// Where a format keeps what the page needs. Names are local names (any
// namespace prefix is dropped) compared without regard to letter case.
struct XmlPlaylistFormat {
  std::string_view notThisFormat;                 // the failure when the root is another
  std::span<const std::string_view> trackPath;    // from the root down to each track's element
  std::span<const XmlFieldName> childFields;      // elements right inside a track's element
  std::span<const XmlFieldName> attributeFields;  // attributes of a track's element
  std::string_view locationPrefix;                // cut from the front of a location, where there
  std::span<const std::string_view> namePath;     // from the root down to the playlist's name
  std::string_view nameAttribute;                 // that element's attribute; empty: its text
};

class XmlPlaylistReader : public PlaylistReader {
 public:
  // `format` must outlive the reader; the playlist is fed to the parser in
  // blocks of `blockSize` bytes.
  XmlPlaylistReader(const XmlPlaylistFormat& format, std::size_t blockSize)
      : format_(format), blockSize_(blockSize) {}
  void read(ByteSource& playlist, TrackSink& tracks) final;

 private:
  const XmlPlaylistFormat& format_;
  std::size_t blockSize_;
};

}  // namespace quillora
