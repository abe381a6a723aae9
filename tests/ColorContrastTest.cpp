// The contrast of the page's colour pairs, as the accessibility guidelines
// compute it.
#include "compiler/check/ColorContrast.h"

#include <gtest/gtest.h>

#include "support/PageCheck.h"

namespace quillora {
namespace {

TEST(ColorContrastTest, KnownRatios) {
  EXPECT_DOUBLE_EQ(*contrastRatio("#000000", "#FFFFFF"), 21.0);
  EXPECT_DOUBLE_EQ(*contrastRatio("#ffffff", "#000000"), 21.0);
  EXPECT_DOUBLE_EQ(*contrastRatio("#3A7BD5", "#3A7BD5"), 1.0);
  // The guideline's own threshold example: #767676 on white is 4.54:1.
  EXPECT_NEAR(*contrastRatio("#767676", "#FFFFFF"), 4.54, 0.005);
  EXPECT_EQ(ratioText(*contrastRatio("#767676", "#FFFFFF")), "4.5:1");
  EXPECT_EQ(ratioText(4.46), "4.46:1");
  EXPECT_EQ(ratioText(4.44), "4.4:1");
}

TEST(ColorContrastTest, TextsThatAreNoColourHaveNoRatio) {
  for (const char* text : {"Background", "", "#FFF", "#GG0000", "FFFFFF0", "#FFFFFF "}) {
    EXPECT_FALSE(contrastRatio(text, "#000000")) << text;
  }
}

TEST(ColorContrastTest, TheWorkedExampleHasOneHardPair) {
  // Light grey text on silver cells; white text on black and yellow on navy read well.
  const std::vector<HardToRead> found = hardToReadPairs(check::coloredSettings());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].pair, "text on table cells");
  EXPECT_EQ(ratioText(found[0].ratio), "1.6:1");
}

TEST(ColorContrastTest, PlaceholdersAreLeftOut) {
  EXPECT_TRUE(hardToReadPairs(PageSettings{}).empty());
}

}  // namespace
}  // namespace quillora
