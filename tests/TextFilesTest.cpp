// Line splitting, line writing and playlist text decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "compiler/text/LineReader.h"
#include "compiler/text/LineWriter.h"
#include "compiler/text/PlaylistText.h"
#include "support/MemoryStreams.h"
#include "support/NamedCase.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

std::vector<std::string> linesOf(ByteSource& source, std::size_t bufferSize) {
  LineReader reader(source, bufferSize);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

struct SplitCase : NamedCase {
  std::string bytes;
  std::vector<std::string> lines;
};

class LineReaderTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineReaderTest, SplitsAtEveryKindOfLineEnd) {
  // Every buffer size from one byte up puts block edges inside CR LF pairs
  // and long lines.
  for (std::size_t bufferSize : {1, 2, 3, 5, 64 * 1024}) {
    for (std::size_t chunk : {1, 2, 7, 1 << 20}) {
      MemorySource source(GetParam().bytes, chunk);
      EXPECT_EQ(linesOf(source, bufferSize), GetParam().lines)
          << "buffer " << bufferSize << ", chunk " << chunk;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, LineReaderTest,
    ::testing::Values(
        SplitCase{"empty", "", {}}, SplitCase{"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        SplitCase{"cr", "one\rtwo\r", {"one", "two"}},
        SplitCase{"lf", "one\ntwo\n", {"one", "two"}},
        SplitCase{"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        SplitCase{"lastWithoutEnd", "one\r\ntwo", {"one", "two"}},
        SplitCase{"blankLines", "\r\n\r\nx\n\n", {"", "", "x", ""}},
        SplitCase{"lfCr", "a\n\rb", {"a", "", "b"}},
        SplitCase{"nulBytes", std::string("a\0b\r\nc", 6), {std::string("a\0b", 3), "c"}},
        SplitCase{"longLine", std::string(1000, 'x') + "\r\ny", {std::string(1000, 'x'), "y"}}),
    caseName);

TEST(LineReaderTest, CountsLines) {
  MemorySource source("a\r\nb\nc");
  LineReader reader(source);
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 2u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 3u);
  EXPECT_FALSE(reader.next(line));
}

// The lines of `bytes` by the rule itself, one byte at a time: CR, LF or
// CR LF ends a line, and the last line needs no line end.
std::vector<std::string> linesByTheRule(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      line.push_back(bytes[i]);
      open = true;
      continue;
    }
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
    open = false;
  }
  if (open) lines.push_back(line);
  return lines;
}

TEST(LineReaderTest, AgreesWithTheRuleWhereverLineEndsFall) {
  // Short texts of "x", CR and LF: over many of them every line end, CR LF
  // pair and run of line ends meets every buffer and read edge.
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(random() % 80, 'x');
    for (char& c : bytes) c = "xxx\r\n"[random() % 5];
    const std::vector<std::string> expected = linesByTheRule(bytes);
    for (std::size_t bufferSize : {1, 2, 3, 7, 16, 17, 33, 64 * 1024}) {
      for (std::size_t chunk : {1, 3, 1 << 20}) {
        MemorySource source(bytes, chunk);
        LineReader reader(source, bufferSize);
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.next(line)) lines.emplace_back(line);
        ASSERT_EQ(lines, expected)
            << "bytes \"" << bytes << "\", buffer " << bufferSize << ", chunk " << chunk;
        ASSERT_EQ(reader.lineNumber(), expected.size());
      }
    }
  }
}

// Lines past the hold come in pieces: put together they are the lines by the
// rule, no piece is empty, none cuts a UTF-8 character, and what is held
// never passes the hold and a buffer.
TEST(LineReaderTest, LongLinesComeInPiecesThatAddUpToTheLine) {
  std::mt19937 random(20261213);
  const std::string_view characters[] = {
      "x", "x", "\r", "\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xB5", "\xE2\x82", "\x80"};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (std::size_t n = random() % 120; n > 0; --n) bytes += characters[random() % 9];
    const std::vector<std::string> expected = linesByTheRule(bytes);
    for (std::size_t bufferSize : {1, 3, 8, 64 * 1024}) {
      for (std::size_t hold : {1, 5, 16}) {
        MemorySource source(bytes, 3);
        LineReader reader(source, bufferSize, hold);
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.next(line)) {
          std::string whole(line);
          std::string_view piece;
          while (reader.more(piece)) {
            ASSERT_FALSE(piece.empty());
            ASSERT_LE(piece.size(), std::max(bufferSize, hold) + 3);
            // A piece begins with no continuation byte that the bytes before
            // it began: a character is never cut.
            const auto previous = whole.empty() ? 0 : static_cast<unsigned char>(whole.back());
            const auto first = static_cast<unsigned char>(piece.front());
            ASSERT_FALSE(previous >= 0xC0 && (first & 0xC0) == 0x80)
                << "bytes \"" << bytes << "\", buffer " << bufferSize << ", hold " << hold;
            whole += piece;
          }
          lines.push_back(whole);
        }
        ASSERT_EQ(lines, expected)
            << "bytes \"" << bytes << "\", buffer " << bufferSize << ", hold " << hold;
      }
    }
  }
}

TEST(LineReaderTest, NextPassesOverTheRestOfALineThatGoesOn) {
  MemorySource source(std::string(100, 'a') + "\r\nb\r\n" + std::string(100, 'c'));
  LineReader reader(source, 8, 10);
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_TRUE(reader.goesOn());
  EXPECT_GE(line.size(), 10u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "b");
  EXPECT_FALSE(reader.goesOn());
  EXPECT_EQ(reader.lineNumber(), 2u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_TRUE(reader.goesOn());
  EXPECT_FALSE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 3u);
}

TEST(LineWriterTest, HandsOnEveryByteInOrderAndHoldsNoMoreThanItsBuffer) {
  const std::string huge(100'000, 'h');
  for (std::size_t bufferSize : {1, 2, 5, 16, 64 * 1024}) {
    StringSink sink;
    LineWriter out(sink, bufferSize);
    std::string expected;
    out << ""
        << "a" << 'b' << std::string(40, 'c');
    expected += "ab" + std::string(40, 'c');
    out.endLine();
    expected += "\r\n";
    out << std::uint64_t{0} << "," << std::uint64_t{12345} << ","
        << std::numeric_limits<std::uint64_t>::max();
    expected += "0,12345,18446744073709551615";
    out << huge;
    expected += huge;
    char* at = out.room(6);
    std::copy_n("roomXX", 6, at);
    out.added(4);  // only what was added counts
    expected += "room";
    out.endLine();
    expected += "\r\n";
    out.commit();

    EXPECT_EQ(sink.bytes, expected) << "buffer " << bufferSize;
    EXPECT_TRUE(sink.committed);
    // Nothing piles up: a write is at most one buffer (grown to the 20 bytes
    // of a number where it was smaller) or one text larger than the buffer,
    // passed on as it is.
    for (std::size_t size : sink.writes) {
      EXPECT_TRUE(size <= std::max<std::size_t>(bufferSize, 20) || size == 40 ||
                  size == huge.size())
          << "a write of " << size << " bytes, buffer " << bufferSize;
    }
  }
}

struct DecodeCase : NamedCase {
  std::string bytes;
  std::string text;
};

class PlaylistTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PlaylistTextTest, GivesUtf8) {
  for (std::size_t chunk : {1, 2, 3, 1 << 20}) {
    MemorySource raw(GetParam().bytes, chunk);
    PlaylistText text(raw);
    std::string out;
    char buffer[5];
    while (std::size_t count = text.read(buffer, sizeof buffer)) out.append(buffer, count);
    EXPECT_EQ(out, GetParam().text) << "chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, PlaylistTextTest,
    ::testing::Values(DecodeCase{"plainBytesUnchanged", "caf\xE9\r\n\xFF", "caf\xE9\r\n\xFF"},
                      DecodeCase{"shortFile", "a", "a"}, DecodeCase{"empty", "", ""},
                      DecodeCase{"utf8MarkDropped", "\xEF\xBB\xBF#EXTM3U", "#EXTM3U"},
                      DecodeCase{"utf8MarkOnly", "\xEF\xBB\xBF", ""},
                      DecodeCase{"utf8MarkOnlyAtStart", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
                      DecodeCase{"utf16Little",
                                 std::string("\xFF\xFE"
                                             "A\0\xE9\0\r\0\n\0",
                                             10),
                                 "A\xC3\xA9\r\n"},
                      DecodeCase{"utf16Big", std::string("\xFE\xFF\0A\x30\x42", 6),
                                 "A\xE3\x81\x82"},
                      DecodeCase{"utf16SurrogatePair", std::string("\xFF\xFE\x3D\xD8\x35\xDE", 6),
                                 "\xF0\x9F\x98\xB5"},
                      DecodeCase{"utf16LoneSurrogates",
                                 std::string("\xFF\xFE\x35\xDE"
                                             "A\0\x3D\xD8",
                                             8),
                                 "\xEF\xBF\xBD"
                                 "A\xEF\xBF\xBD"},
                      DecodeCase{"utf16OddByte",
                                 std::string("\xFF\xFE"
                                             "A\0B",
                                             5),
                                 "A\xEF\xBF\xBD"}),
    caseName);

}  // namespace
}  // namespace quillora
