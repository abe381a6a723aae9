/*
 * Writes synthetic playlists of a chosen format, track count and line ending, the same tracks for
 * every file of a given count. writePlaylist seeds one Random with a fixed value, opens an Output,
 * and hands both to one format writer. Each writer calls makeTrack once per track in order, so the
 * main generator advances identically in every format; writers that vary their layout seed a
 * second Random from one main draw, and PLS and B4S burn that draw so the sequence stays aligned.
 * Writers append text into Output's buffer and end each line with endLine, which adds the chosen
 * line end and flushes in 1 MiB batches.
 */
#include "bench/PlaylistGenerator.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace quillora::bench {

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // Each call adds a fixed increment to the state and mixes the sum, so a given seed always yields
  // the same sequence on any platform.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from 0 to bound - 1.
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }
  // Returns a reference into the array itself, picking an index from 0 to N - 1.
  template <typename T, std::size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[below(N)];
  }

 private:
  std::uint64_t state_;
};

// Several entries hold commas, ampersands, double quotes, angle brackets, an apostrophe and a
// slash, which the writers must escape, replace or keep intact per format.
constexpr std::array<std::string_view, 24> kArtists{
    "Nightjar Quartet", "Artist, The", "Simon & Garfunkel", "Earth, Wind & Fire",
    "Sigur R\xC3\xB3s", "Bj\xC3\xB6rk",
    "M\xC3\xB6tley Cr\xC3\xBC"
    "e",
    "Zo\xC3\xAB Keating", "\"Lumen\"", "AC/DC", "Beyonc\xC3\xA9",
    "Les \xC3\x89"
    "clairs",
    // 坂本龍一, Мумий Тролль, 東京事変
    "\xE5\x9D\x82\xE6\x9C\xAC\xE9\xBE\x8D\xE4\xB8\x80",
    "\xD0\x9C\xD1\x83\xD0\xBC\xD0\xB8\xD0\xB9 \xD0\xA2\xD1\x80\xD0\xBE\xD0\xBB\xD0\xBB\xD1\x8C",
    "\xE6\x9D\xB1\xE4\xBA\xAC\xE4\xBA\x8B\xE5\xA4\x89", "Los Lobos", "Various Artists",
    "The Long Drive Orchestra", "Crosby, Stills, Nash & Young", "Ensemble <Nova>", "\xC3\x81sgeir",
    "Dead Can Dance", "The B-52's", "Kraftwerk"};

// Word entries include trailing commas, quotes, angle brackets and an ampersand, and none holds "
// - ", so a title's first " - " always ends the artist.
constexpr std::array<std::string_view, 32> kTitleWords{
    "Morning", "Over", "Tallinn", "Salt", "&", "Cedar", "Ferns,", "Slowly", "\"Live\"",
    "Caf\xC3\xA9",
    "Stra\xC3\x9F"
    "e",
    "(Remastered)", "Na\xC3\xAFve", "Night", "Drive", "Blue", "Heart", "Glass", "River", "Part",
    "II", "Sm\xC3\xB6rg\xC3\xA5sbord", "<Edit>",
    // 夜明け, Любовь, ♪, 🎵
    "\xE5\xA4\x9C\xE6\x98\x8E\xE3\x81\x91", "\xD0\x9B\xD1\x8E\xD0\xB1\xD0\xBE\xD0\xB2\xD1\x8C",
    "\xE2\x99\xAA", "\xF0\x9F\x8E\xB5", "Rain,", "Echoes", "It's", "Alright", "Ma"};

// Joined to the title to end every local file path.
constexpr std::array<std::string_view, 4> kExtensions{".mp3", ".flac", ".ogg", ".m4a"};
// Group names for M3U group headers and IPTV group-title attributes; two hold characters that need
// care in attribute text.
constexpr std::array<std::string_view, 4> kGroups{"News", "Music, Pop", "Radio", "Sport & Talk"};

struct Track {
  // Always "artist - words"; writers split it at the first " - " into artist and title.
  std::string title;
  std::string path;    // file or stream address
  std::string length;  // as the playlist writes it (without attributes)
  bool stream = false;
};

// 24 bytes hold the 20 digits of the largest 64-bit value plus the terminator.
void appendNumber(std::string& out, std::uint64_t value) {
  char digits[24];
  int count = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(value));
  out.append(digits, static_cast<std::size_t>(count));
}

// Fills a reusable Track for the 1-based track number; number 0 would index before kFirstKinds.
// Because only the seed and the count of earlier calls decide the draws, track 7 is the same in a
// 10-track and a 1,000,000-track list.
void makeTrack(Random& random, std::uint64_t number, Track& track) {
  const std::string_view artist = random.pick(kArtists);
  track.title.assign(artist).append(" - ");
  // One to five words follow the artist.
  const std::uint64_t words = 1 + random.below(5);
  for (std::uint64_t i = 0; i < words; ++i) {
    if (i != 0) track.title.push_back(' ');
    track.title.append(random.pick(kTitleWords));
  }

  // Lengths: a few streams (-1), a few empty tracks, some long mixes of one to
  // five hours, most of them songs; some players write fractions of seconds.
  // The first tracks show each kind, so that even a short list has them all.
  constexpr std::array<std::uint64_t, 5> kFirstKinds{0, 3, 5, 10, 50};
  // Drawn even when the number overrides it, so every track consumes this draw.
  const std::uint64_t draw = random.below(100);
  // Tracks 1 to 5 take kinds 0, 3, 5, 10 and 50: a stream, an empty track, a long mix, a song with
  // a fraction, and a whole-second song. Drawn kinds give about 3% streams (0 to 2), 1% empty (3),
  // 5% mixes (4 to 8), 5% fractional songs (9 to 13) and the rest whole-second songs.
  const std::uint64_t kind = number <= kFirstKinds.size() ? kFirstKinds[number - 1] : draw;
  track.stream = kind < 3;
  track.length.clear();
  if (track.stream) {
    track.length.append("-1");
  } else if (kind == 3) {
    track.length.append("0");
  } else if (kind < 9) {
    // 3600 to 18000 seconds, one to five hours.
    const std::uint64_t seconds = 3600 + random.below(4 * 3600 + 1);  // up to five hours
    // Track 3 is pinned at the five-hour maximum, 18000, but the draw above is still consumed.
    appendNumber(track.length, number == 3 ? 5 * 3600 : seconds);
  } else {
    // Songs last 30 to 900 seconds.
    appendNumber(track.length, 30 + random.below(871));
    if (kind < 14) {
      track.length.push_back('.');
      // Always three digits, 100 to 999, as in "245.123".
      appendNumber(track.length, 100 + random.below(900));
    }
  }

  track.path.clear();
  if (track.stream) {
    track.path.append("http://radio.example.org/stream/");
    appendNumber(track.path, number);
    track.path.append("?format=mp3&bitrate=128");
    return;
  }
  track.path.append("/home/user/Music/");
  // A slash in the artist would add a folder level, so "AC/DC" becomes "AC_DC".
  for (char c : artist) track.path.push_back(c == '/' ? '_' : c);
  track.path.append("/Album ");
  // Album 1 to 97 and track prefix 10 to 99 both come from the number, not the generator.
  appendNumber(track.path, 1 + number % 97);
  track.path.append("/");
  appendNumber(track.path, 10 + number % 90);
  track.path.push_back(' ');
  // The file name repeats the title's words after the artist, then a drawn extension.
  track.path.append(track.title, track.title.find(" - ") + 3);
  track.path.append(random.pick(kExtensions));
}

// Buffers text in memory and writes it in batches; close() must be called to write the last batch
// and report errors, because the destructor only closes the file.
class Output {
 public:
  Output(const std::string& path, LineEnding lineEnding)
      : file_(std::fopen(path.c_str(), "wb")),
        path_(path),
        lineEnd_(lineEnding == LineEnding::CrLf ? "\r\n" : "\n") {
    if (!file_) fail("cannot create");
    // Room past the flush threshold so a line appended after the last flush rarely reallocates.
    buffer_.reserve(kFlushAt + 4096);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() {
    if (file_) std::fclose(file_);
  }

  // Writers append directly to this buffer and then call endLine; nothing reaches the file between
  // those calls.
  std::string& text() { return buffer_; }
  void endLine() {
    buffer_.append(lineEnd_);
    // Flushing only at line ends keeps each write a whole number of lines.
    if (buffer_.size() >= kFlushAt) flush();
  }
  // file_ is cleared before fclose so the destructor does not close it a second time, even when
  // fail throws.
  void close() {
    flush();
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) fail("cannot write");
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;
  void flush() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      fail("cannot write");
    }
    buffer_.clear();
  }
  // Every failure throws runtime_error naming the action, the path and errno's text; the writers
  // have no other error path.
  [[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + " " + path_ + ": " + std::strerror(errno));
  }

  std::FILE* file_;
  std::string path_;
  // Points at a string literal, so it lives for the whole program.
  std::string_view lineEnd_;
  std::string buffer_;
};

// Writes the #EXTM3U header, then per track either a bare file URL or an #EXTINF line followed by
// the path.
void writeM3u(std::uint64_t tracks, Output& out, Random& random) {
  // Layout choices draw from their own sequence, so the tracks stay those of
  // the PLS list.
  Random layout(random.next());
  std::string& text = out.text();
  text.append("#EXTM3U");
  out.endLine();
  Track track;
  for (std::uint64_t number = 1; number <= tracks; ++number) {
    makeTrack(random, number, track);
    // Drawn for every track, even ones the checks below do not use, so layout choices stay in step
    // with the track number.
    const std::uint64_t style = layout.below(100);
    if (number % 250 == 1) {  // a group header now and then
      text.append("#EXTGRP:").append(layout.pick(kGroups));
      out.endLine();
    }
    // Streams never take the bare form; about 2% of other tracks and always track 6 do, and
    // makeTrack has already run so the next track is unchanged.
    if (!track.stream && (style < 2 || number == 6)) {
      // A bare media line: the reader takes its title from the file name.
      text.append("file:///srv/music/Track%20");
      appendNumber(text, number);
      text.append("%20%C3%A9t%C3%A9.mp3");
      out.endLine();
      continue;
    }
    // The length goes in as text, so "-1", "0" and fractions such as "245.123" all appear.
    text.append("#EXTINF:").append(track.length);
    if (track.stream) {
      // IPTV attributes, one with a comma inside its quotes.
      text.append(" tvg-id=\"ch");
      appendNumber(text, number);
      text.append("\" group-title=\"").append(layout.pick(kGroups)).append("\"");
    }
    text.push_back(',');
    text.append(track.title);
    out.endLine();
    text.append(track.path);
    out.endLine();
  }
}

// Writes numbered File, Title and Length keys per track, then the entry count and version trailer.
void writePls(std::uint64_t tracks, Output& out, Random& random) {
  random.next();  // the M3U writer's layout seed
  std::string& text = out.text();
  text.append("[playlist]");
  out.endLine();
  Track track;
  for (std::uint64_t number = 1; number <= tracks; ++number) {
    makeTrack(random, number, track);
    text.append("File");
    appendNumber(text, number);
    text.push_back('=');
    text.append(track.path);
    out.endLine();
    text.append("Title");
    appendNumber(text, number);
    text.push_back('=');
    text.append(track.title);
    out.endLine();
    // "245.123" becomes "245"; "-1" and "0" pass through unchanged.
    text.append("Length");
    appendNumber(text, number);
    text.push_back('=');
    // PLS lengths are whole seconds.
    text.append(std::string_view(track.length).substr(0, track.length.find('.')));
    out.endLine();
  }
  text.append("NumberOfEntries=");
  appendNumber(text, tracks);
  out.endLine();
  text.append("Version=2");
  out.endLine();
}

// Text for an XML element or attribute value.
void appendXml(std::string& out, std::string_view text) {
  // Bytes pass one by one, so multi-byte UTF-8 text is copied intact; apostrophes are left as they
  // are.
  for (char c : text) {
    switch (c) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      default:
        out.push_back(c);
    }
  }
}

// A length text of the generator ("245", "245.123", "0") in milliseconds.
void appendMilliseconds(std::string& out, std::string_view length) {
  // Whole seconds times 1000 plus the first three fraction digits, right-padded: "245.123" gives
  // 245123, "245.5" gives 245500, "0" gives 0.
  const std::size_t point = length.find('.');
  std::uint64_t milliseconds =
      std::strtoull(std::string(length.substr(0, point)).c_str(), nullptr, 10) * 1000;
  if (point != std::string_view::npos) {
    std::string fraction(length.substr(point + 1, 3));
    // The substr above takes at most three digits, so the pad count never underflows.
    fraction.append(3 - fraction.size(), '0');
    milliseconds += std::strtoull(fraction.c_str(), nullptr, 10);
  }
  appendNumber(out, milliseconds);
}

// The location of a track as the XML formats write it: a stream's address,
// or a local file as a file: URL.
void appendFileUrl(std::string& out, const Track& track) {
  // Stream addresses are only escaped, not prefixed.
  if (track.stream) {
    appendXml(out, track.path);
    return;
  }
  out.append("file://");
  for (char c : track.path) {
    if (c == ' ') {
      out.append("%20");
    } else {
      appendXml(out, std::string_view(&c, 1));
    }
  }
}

// Writes an XSPF document: a location per track, plus creator, title and, for files, a millisecond
// duration on most tracks.
void writeXspf(std::uint64_t tracks, Output& out, Random& random) {
  Random layout(random.next());
  std::string& text = out.text();
  text.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.endLine();
  text.append("<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">");
  out.endLine();
  text.append("  <title>The Long Drive</title>");
  out.endLine();
  text.append("  <trackList>");
  out.endLine();
  Track track;
  for (std::uint64_t number = 1; number <= tracks; ++number) {
    makeTrack(random, number, track);
    const std::uint64_t style = layout.below(100);
    text.append("    <track>");
    out.endLine();
    text.append("      <location>");
    appendFileUrl(text, track);
    text.append("</location>");
    out.endLine();
    if (style >= 2) {  // a few tracks have their location alone
      // creator takes the text before the first " - ", title the text after it.
      const std::size_t dash = track.title.find(" - ");
      text.append("      <creator>");
      appendXml(text, std::string_view(track.title).substr(0, dash));
      text.append("</creator>");
      out.endLine();
      text.append("      <title>");
      appendXml(text, std::string_view(track.title).substr(dash + 3));
      text.append("</title>");
      out.endLine();
      if (!track.stream) {
        text.append("      <duration>");
        appendMilliseconds(text, track.length);
        text.append("</duration>");
        out.endLine();
      }
    }
    text.append("    </track>");
    out.endLine();
  }
  text.append("  </trackList>");
  out.endLine();
  text.append("</playlist>");
  out.endLine();
}

// Writes a WPL document: one self-closing media element per track inside the seq block.
void writeWpl(std::uint64_t tracks, Output& out, Random& random) {
  Random layout(random.next());
  std::string& text = out.text();
  for (std::string_view line :
       {"<?wpl version=\"1.0\"?>", "<smil>", "  <head>",
        "    <meta name=\"Generator\" content=\"Microsoft Windows Media Player -- 12.0\"/>",
        "    <title>The Long Drive</title>", "  </head>", "  <body>", "    <seq>"}) {
    text.append(line);
    out.endLine();
  }
  Track track;
  for (std::uint64_t number = 1; number <= tracks; ++number) {
    makeTrack(random, number, track);
    const std::uint64_t style = layout.below(100);
    const std::size_t dash = track.title.find(" - ");
    text.append("      <media src=\"");
    // Unlike XSPF, src holds the plain escaped path, not a file URL.
    appendXml(text, track.path);
    text.push_back('"');
    if (style >= 2) {  // a few tracks have their location alone
      text.append(" trackArtist=\"");
      appendXml(text, std::string_view(track.title).substr(0, dash));
      text.append("\" trackTitle=\"");
      appendXml(text, std::string_view(track.title).substr(dash + 3));
      text.push_back('"');
      if (!track.stream) {
        text.append(" duration=\"");
        appendMilliseconds(text, track.length);
        text.push_back('"');
      }
    }
    text.append("/>");
    out.endLine();
  }
  for (std::string_view line : {"    </seq>", "  </body>", "</smil>"}) {
    text.append(line);
    out.endLine();
  }
}

// h:mm:ss.fff of a length text of the generator.
void appendClock(std::string& out, std::string_view length) {
  // "18000" gives "5:00:00"; "245.123" gives "0:04:05.123", the fraction copied with its point.
  const std::size_t point = length.find('.');
  const std::uint64_t seconds =
      std::strtoull(std::string(length.substr(0, point)).c_str(), nullptr, 10);
  char clock[32];
  const int count = std::snprintf(clock, sizeof clock, "%llu:%02llu:%02llu",
                                  static_cast<unsigned long long>(seconds / 3600),
                                  static_cast<unsigned long long>(seconds / 60 % 60),
                                  static_cast<unsigned long long>(seconds % 60));
  out.append(clock, static_cast<std::size_t>(count));
  if (point != std::string_view::npos) out.append(length.substr(point));
}

// Writes an ASX document: one entry per track with title and author before the ref and, for files,
// a duration after it.
void writeAsx(std::uint64_t tracks, Output& out, Random& random) {
  Random layout(random.next());
  std::string& text = out.text();
  text.append("<asx version=\"3.0\">");
  out.endLine();
  text.append("  <title>The Long Drive</title>");
  out.endLine();
  Track track;
  for (std::uint64_t number = 1; number <= tracks; ++number) {
    makeTrack(random, number, track);
    const std::uint64_t style = layout.below(100);
    const std::size_t dash = track.title.find(" - ");
    text.append("  <entry>");
    out.endLine();
    if (style >= 2) {  // a few entries have their address alone
      text.append("    <title>");
      appendXml(text, std::string_view(track.title).substr(dash + 3));
      text.append("</title>");
      out.endLine();
      text.append("    <author>");
      appendXml(text, std::string_view(track.title).substr(0, dash));
      text.append("</author>");
      out.endLine();
    }
    text.append("    <ref href=\"");
    appendXml(text, track.path);
    text.append("\"/>");
    out.endLine();
    // Uses the same layout draw as the title check, so a bare entry also has no duration.
    if (style >= 2 && !track.stream) {
      text.append("    <duration value=\"");
      appendClock(text, track.length);
      text.append("\"/>");
      out.endLine();
    }
    text.append("  </entry>");
    out.endLine();
  }
  text.append("</asx>");
  out.endLine();
}

// Writes a B4S document whose header carries the entry count, then per track a Playstring, the
// full name and, for files, a length in milliseconds.
void writeB4s(std::uint64_t tracks, Output& out, Random& random) {
  random.next();  // the other writers' layout seed
  std::string& text = out.text();
  text.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  out.endLine();
  text.append("<WinampXML>");
  out.endLine();
  text.append("<playlist num_entries=\"");
  appendNumber(text, tracks);
  text.append("\" label=\"The Long Drive\">");
  out.endLine();
  Track track;
  for (std::uint64_t number = 1; number <= tracks; ++number) {
    makeTrack(random, number, track);
    text.append("<entry Playstring=\"");
    // Local files get "file:" right before the absolute path; streams keep their address.
    if (!track.stream) text.append("file:");
    appendXml(text, track.path);
    text.append("\">");
    out.endLine();
    text.append("<Name>");
    // Unlike the other XML writers, Name keeps the whole "artist - title" text.
    appendXml(text, track.title);
    text.append("</Name>");
    out.endLine();
    if (!track.stream) {
      text.append("<Length>");
      appendMilliseconds(text, track.length);
      text.append("</Length>");
      out.endLine();
    }
    text.append("</entry>");
    out.endLine();
  }
  text.append("</playlist>");
  out.endLine();
  text.append("</WinampXML>");
  out.endLine();
}

// mm:ss:ff of a position in frames, 75 to a second.
void appendCueTime(std::string& out, std::uint64_t frames) {
  // 18375 frames: 18375 / 75 = 245 seconds, giving "04:05:00". Minutes are not wrapped at 60 and
  // can take more than two digits.
  char time[32];
  const int count = std::snprintf(time, sizeof time, "%02llu:%02llu:%02llu",
                                  static_cast<unsigned long long>(frames / 75 / 60),
                                  static_cast<unsigned long long>(frames / 75 % 60),
                                  static_cast<unsigned long long>(frames % 75));
  out.append(time, static_cast<std::size_t>(count));
}

// Writes a CUE sheet: disc header lines, a FILE line every 12 tracks, and per track its TRACK,
// TITLE, optional PERFORMER and INDEX lines.
void writeCue(std::uint64_t tracks, Output& out, Random& random) {
  Random layout(random.next());
  std::string& text = out.text();
  text.append("REM GENRE \"Various\"");
  out.endLine();
  text.append("REM COMMENT \"ExactAudioCopy v1.6\"");
  out.endLine();
  text.append("PERFORMER \"Various Artists\"");
  out.endLine();
  text.append("TITLE \"The Long Drive\"");
  out.endLine();
  Track track;
  std::uint64_t position = 0;  // in frames, within the current FILE
  for (std::uint64_t number = 1; number <= tracks; ++number) {
    makeTrack(random, number, track);
    const std::size_t dash = track.title.find(" - ");
    // A quoted CUE value cannot hold a double quote.
    auto appendValue = [&text](std::string_view value) {
      for (char c : value) text.push_back(c == '"' ? '\'' : c);
    };
    // Tracks 1, 13, 25 and so on open a new FILE, numbered 1, 2, 3; each starts again at position
    // zero.
    if (number % 12 == 1) {
      text.append("FILE \"");
      appendNumber(text, number / 12 + 1);
      text.append(" - Album Side.flac\" WAVE");
      out.endLine();
      position = 0;
    }
    text.append("  TRACK ");
    appendNumber(text, number % 100);
    text.append(" AUDIO");
    out.endLine();
    text.append("    TITLE \"");
    appendValue(std::string_view(track.title).substr(dash + 3));
    text.append("\"");
    out.endLine();
    // About two in three tracks name a performer.
    if (layout.below(3) != 0) {
      text.append("    PERFORMER \"");
      appendValue(std::string_view(track.title).substr(0, dash));
      text.append("\"");
      out.endLine();
    }
    // A quarter of the tracks get a two-second pregap, only once the position has reached 150
    // frames so the pregap start cannot go below zero.
    if (position >= 2 * 75 && layout.below(4) == 0) {
      text.append("    INDEX 00 ");
      appendCueTime(text, position - 2 * 75);
      out.endLine();
    }
    text.append("    INDEX 01 ");
    appendCueTime(text, position);
    out.endLine();
    // strtoull stops at the point, so "245.123" counts 245 seconds; streams count as 180 seconds.
    const std::uint64_t seconds =
        track.stream ? 180 : std::strtoull(track.length.c_str(), nullptr, 10);
    // Adds 0 to 74 extra frames, so starts fall off whole seconds.
    position += seconds * 75 + layout.below(75);
  }
}

}  // namespace

// B4s, and any value outside the listed cases, reaches the return after the switch.
const char* formatName(PlaylistFormat format) {
  switch (format) {
    case PlaylistFormat::M3u:
      return "m3u";
    case PlaylistFormat::Pls:
      return "pls";
    case PlaylistFormat::Xspf:
      return "xspf";
    case PlaylistFormat::Cue:
      return "cue";
    case PlaylistFormat::M3u8:
      return "m3u8";
    case PlaylistFormat::Wpl:
      return "wpl";
    case PlaylistFormat::Asx:
      return "asx";
    case PlaylistFormat::B4s:
      break;
  }
  return "b4s";
}

const char* lineEndingName(LineEnding lineEnding) {
  return lineEnding == LineEnding::Lf ? "lf" : "crlf";
}

// {M3u, 10000, CrLf} gives "tracks-10000-crlf.m3u".
std::string playlistFileName(const PlaylistKind& kind) {
  return "tracks-" + std::to_string(kind.tracks) + "-" + lineEndingName(kind.lineEnding) + "." +
         formatName(kind.format);
}

// Returns 32 kinds: 4 formats by 3 counts by 2 line ends, then 4 formats by 2 counts with LF only.
std::vector<PlaylistKind> standardPlaylists() {
  std::vector<PlaylistKind> kinds;
  for (PlaylistFormat format :
       {PlaylistFormat::M3u, PlaylistFormat::Pls, PlaylistFormat::Xspf, PlaylistFormat::Cue}) {
    for (std::uint64_t tracks : {10ull, 10'000ull, 1'000'000ull}) {
      for (LineEnding lineEnding : {LineEnding::Lf, LineEnding::CrLf}) {
        kinds.push_back({format, tracks, lineEnding});
      }
    }
  }
  // The other formats: 10 and 1,000,000 tracks, LF only, to keep the run
  // short (their line ends take the same ways through the readers).
  for (PlaylistFormat format :
       {PlaylistFormat::M3u8, PlaylistFormat::Wpl, PlaylistFormat::Asx, PlaylistFormat::B4s}) {
    for (std::uint64_t tracks : {10ull, 1'000'000ull}) {
      kinds.push_back({format, tracks, LineEnding::Lf});
    }
  }
  return kinds;
}

// Throws runtime_error when the file cannot be created or written; if a writer throws, the
// destructor closes the file and the partly written file stays on disk.
void writePlaylist(const PlaylistKind& kind, const std::string& path) {
  // A fresh generator with the same seed per file makes every format and line end list the same
  // tracks for a given count.
  Random random(0x5175696C6C6F7261ull);  // "Quillora"
  Output out(path, kind.lineEnding);
  switch (kind.format) {
    case PlaylistFormat::M3u:
    case PlaylistFormat::M3u8:
      // M3U8 shares the M3U writer, so only the file name differs.
      writeM3u(kind.tracks, out, random);
      break;
    case PlaylistFormat::Wpl:
      writeWpl(kind.tracks, out, random);
      break;
    case PlaylistFormat::Asx:
      writeAsx(kind.tracks, out, random);
      break;
    case PlaylistFormat::B4s:
      writeB4s(kind.tracks, out, random);
      break;
    case PlaylistFormat::Pls:
      writePls(kind.tracks, out, random);
      break;
    case PlaylistFormat::Xspf:
      writeXspf(kind.tracks, out, random);
      break;
    case PlaylistFormat::Cue:
      writeCue(kind.tracks, out, random);
      break;
  }
  // Writes the last buffered lines and reports a failed write or close.
  out.close();
}

}  // namespace quillora::bench
