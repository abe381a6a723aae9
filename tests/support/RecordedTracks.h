// A track sink for tests: keeps what a reader reports, track by track.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/readers/TrackSink.h"

namespace quillora::testing {

struct RecordedTrack {
  std::string title;
  std::uint64_t line = 0;  // 0 for a length reported with no track begun
  std::optional<std::int64_t> seconds;
  std::string location;
  bool operator==(const RecordedTrack&) const = default;
};

inline void PrintTo(const RecordedTrack& track, std::ostream* out) {
  *out << "{\"" << track.title << "\" line " << track.line << ", ";
  if (track.seconds) {
    *out << *track.seconds << " s";
  } else {
    *out << "no length";
  }
  *out << ", \"" << track.location << "\"}";
}

class RecordedTracks : public TrackSink {
 public:
  bool wantsPairedLocations() const override { return true; }
  void playlistTitle(std::string_view title) override { titles.emplace_back(title); }
  void beginTrack(std::string_view title, std::uint64_t line) override {
    tracks.push_back({std::string(title), line, std::nullopt, {}});
    open_ = true;
  }
  void trackLength(std::int64_t seconds) override {
    if (!open_) tracks.push_back({});
    tracks.back().seconds = seconds;
    open_ = false;
  }
  void trackLocation(std::string_view location) override {
    if (!tracks.empty()) tracks.back().location = location;
  }
  void moreTitle(std::string_view piece) override { tracks.back().title += piece; }
  void moreLocation(std::string_view piece) override {
    if (!tracks.empty()) tracks.back().location += piece;
  }

  std::vector<std::string> titles;  // the playlist's own names, as reported
  std::vector<RecordedTrack> tracks;

 private:
  bool open_ = false;  // a track was begun and has no length yet
};

}  // namespace quillora::testing
