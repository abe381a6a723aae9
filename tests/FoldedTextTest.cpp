// Folded text (white space trimmed, each run of it one blank) taken in any
// pieces, against a fold done one byte at a time.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "compiler/text/FoldedText.h"

namespace quillora {
namespace {

std::string foldedByteByByte(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = !out.empty();
    } else {
      if (blank) out.push_back(' ');
      blank = false;
      out.push_back(c);
    }
  }
  return out;
}

// Texts of words, blanks, line ends, control bytes and UTF-8 cut into random
// pieces: runs of white space fall on every place of a word of eight bytes
// and across the pieces' edges.
TEST(FoldedTextTest, FoldsLikeOneByteAtATimeWhateverThePieces) {
  constexpr std::array<std::string_view, 11> kAtoms{
      "a", "word", "longer-word", " ", "  ", "\t", "\r\n", "\x01", "\x1F", "\xC3\xA9", " x"};
  std::mt19937 random(23);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const std::size_t atoms = random() % 24;
    for (std::size_t i = 0; i < atoms; ++i) text += kAtoms[random() % kAtoms.size()];
    FoldedText folded;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t size = 1 + random() % 19;
      ASSERT_TRUE(folded.append(std::string_view(text).substr(at, size)));
      at += size;
    }
    ASSERT_EQ(folded.text(), foldedByteByByte(text)) << "text \"" << text << "\"";
    ASSERT_EQ(quillora::folded(text), foldedByteByByte(text)) << "text \"" << text << "\"";
  }
}

TEST(FoldedTextTest, StopsShortAtItsLimit) {
  FoldedText folded(10);
  EXPECT_TRUE(folded.append("  one two  "));
  EXPECT_FALSE(folded.append("three"));
  EXPECT_EQ(folded.text(), "one two");
  FoldedText exact(13);
  EXPECT_TRUE(exact.append("one two\tthree "));
  EXPECT_EQ(exact.text(), "one two three");
}

}  // namespace
}  // namespace quillora
