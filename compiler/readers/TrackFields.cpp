/*
 * Gathers one track between begin and report: take marks a field seen and hands out its text to
 * fill, and report builds the row's title, then tells the sink of the track, its length and any
 * location.
 */
#include "compiler/readers/TrackFields.h"

#include "compiler/readers/M3uReader.h"

namespace quillora {

void TrackFields::begin(std::uint64_t line) {
  line_ = line;
  seen_ = 0;
  artist_.clear();
  title_.clear();
  duration_.clear();
  location_.clear();
  // A track with no duration reports kUnknownLength, since only setSeconds changes this.
  seconds_ = kUnknownLength;
}

FoldedText& TrackFields::take(TrackField field) {
  seen_ |= bit(field);
  switch (field) {
    case TrackField::Artist:
      return artist_;
    case TrackField::Title:
      return title_;
    case TrackField::Duration:
      return duration_;
    case TrackField::Location:
      break;
  }
  return location_;
}

void TrackFields::report(TrackSink& tracks) {
  putRowTitle(row_, artist_.text(), title_.text(), location_.text());
  tracks.beginTrack(row_, line_);
  tracks.trackLength(seconds_);
  if (!location_.text().empty()) tracks.trackLocation(location_.text());
}

void putRowTitle(std::string& out, std::string_view artist, std::string_view title,
                 std::string_view location) {
  out.clear();
  if (!artist.empty() && !title.empty()) {
    out.append(artist).append(" - ").append(title);
  } else if (!artist.empty() || !title.empty()) {
    out.append(artist).append(title);
  } else if (!location.empty()) {
    out = folded(titleFromMediaLine(location));
  }
}

}  // namespace quillora
