// Table-driven reader tests: a playlist's bytes and what the reader must
// report, checked once in one piece and once in small pieces through small
// buffers, so that no result depends on where a block ends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/readers/PlaylistReader.h"
#include "support/MemoryStreams.h"
#include "support/NamedCase.h"
#include "support/RecordedTracks.h"

namespace quillora::testing {

struct ReadCase : NamedCase {
  std::string playlist;
  std::vector<RecordedTrack> tracks;
  std::vector<std::string> names = {};  // the playlist's own names, as reported
};

struct FailCase : NamedCase {
  std::string playlist;
  std::string failure;
};

// What `Reader` reports of `bytes`, read `chunk` bytes at a time with a
// buffer (or block) of `buffer` bytes; a PlaylistError's message goes to
// `failure`.
template <typename Reader>
RecordedTracks readPlaylist(const std::string& bytes, std::size_t chunk, std::size_t buffer,
                            std::string* failure = nullptr) {
  MemorySource source(bytes, chunk);
  RecordedTracks tracks;
  try {
    Reader(buffer).read(source, tracks);
  } catch (const PlaylistError& error) {
    if (failure == nullptr) throw;
    *failure = error.what();
  }
  return tracks;
}

// The sizes each case is read with: whole, and in pieces of a few bytes.
struct Pieces {
  std::size_t chunk, buffer;
};
inline constexpr Pieces kPieces[] = {{SIZE_MAX, 64 * 1024}, {3, 5}};

template <typename Reader>
void expectReads(const ReadCase& c) {
  for (const Pieces& pieces : kPieces) {
    std::string failure;
    const RecordedTracks read =
        readPlaylist<Reader>(c.playlist, pieces.chunk, pieces.buffer, &failure);
    EXPECT_EQ(failure, "") << "in pieces of " << pieces.chunk;
    EXPECT_EQ(read.tracks, c.tracks) << "in pieces of " << pieces.chunk;
    EXPECT_EQ(read.titles, c.names) << "in pieces of " << pieces.chunk;
  }
}

template <typename Reader>
void expectFails(const FailCase& c) {
  for (const Pieces& pieces : kPieces) {
    std::string failure;
    readPlaylist<Reader>(c.playlist, pieces.chunk, pieces.buffer, &failure);
    EXPECT_EQ(failure, c.failure) << "in pieces of " << pieces.chunk;
  }
}

}  // namespace quillora::testing
