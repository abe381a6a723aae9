/*
 * Checks two page-setting helpers against worked values. colorToHex turns a decimal color number,
 * given as text, into six hex digits in red, green, blue order. tableAlignFor names an alignment
 * from three flags taken in left, center, right order.
 */
#include "compiler/PageSettings.h"

#include <gtest/gtest.h>

#include "support/NamedCase.h"

namespace quillora {
namespace {

struct HexCase {
  const char* decimal;
  const char* hex;
};

// Lets googletest print a failing case as its input and expected digits instead of raw bytes.
void PrintTo(const HexCase& c, std::ostream* out) { *out << c.decimal << " -> " << c.hex; }

class ColorToHexTest : public ::testing::TestWithParam<HexCase> {};

const auto hexCaseName = [](const auto& info) {
  return quillora::testing::textCaseName(info.param.decimal);
};

TEST_P(ColorToHexTest, GivesRedGreenBlueDigits) {
  EXPECT_EQ(colorToHex(GetParam().decimal), GetParam().hex);
}

// The expected digits take the number's low byte as red: 255 is hex FF and gives FF0000, 16711680
// is hex FF0000 and gives 0000FF, and an empty string gives black, as 0 does.
INSTANTIATE_TEST_SUITE_P(WorkedValues, ColorToHexTest,
                         ::testing::Values(HexCase{"255", "FF0000"}, HexCase{"32768", "008000"},
                                           HexCase{"16711680", "0000FF"}, HexCase{"0", "000000"},
                                           HexCase{"", "000000"}, HexCase{"15790320", "F0F0F0"},
                                           // Seven hex digits: only the first six count.
                                           HexCase{"16777216", "000010"},
                                           HexCase{"14277081", "D9D9D9"}),
                         hexCaseName);

TEST(TableAlignTest, FirstChosenInLeftCenterRightOrder) {
  EXPECT_EQ(tableAlignFor({true, false, false}), "left");
  EXPECT_EQ(tableAlignFor({false, true, false}), "center");
  EXPECT_EQ(tableAlignFor({false, false, true}), "right");
  EXPECT_EQ(tableAlignFor({true, false, true}), "left");
  EXPECT_EQ(tableAlignFor({false, false, false}), "");
}

}  // namespace
}  // namespace quillora
