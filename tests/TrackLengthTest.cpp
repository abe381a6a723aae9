// Length texts of playlists and their form on the page.
#include "compiler/text/TrackLength.h"

#include <gtest/gtest.h>

#include "support/NamedCase.h"

namespace quillora {
namespace {

// Each case pairs a length text with its expected form on the page. An empty shown stands for an
// Unknown result, which the test turns into an empty string, and a null shown stands for Invalid.
struct LengthCase {
  const char* text;
  const char* shown;  // nullptr: the text is no length at all
};

// Labels each case with its quoted text in failure messages, because the generic PrintTo of the
// test helpers needs a name member and this struct has none.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class TrackLengthTest : public ::testing::TestWithParam<LengthCase> {};

const auto lengthCaseName = [](const auto& info) {
  return quillora::testing::textCaseName(info.param.text);
};

// Invalid cases end after the kind check. The rest must parse: Unknown is then compared as an
// empty string and a known length through lengthText, so "3725" becomes 1:02:05 (3600 + 2 × 60 +
// 5).
TEST_P(TrackLengthTest, ReadsAndShowsLength) {
  ParsedLength parsed = parseLength(GetParam().text);
  if (GetParam().shown == nullptr) {
    EXPECT_EQ(parsed.kind, ParsedLength::Kind::Invalid);
    return;
  }
  // ASSERT stops the test here, so the seconds of an Invalid result are never passed to
  // lengthText.
  ASSERT_NE(parsed.kind, ParsedLength::Kind::Invalid);
  std::string shown = parsed.kind == ParsedLength::Kind::Unknown ? "" : lengthText(parsed.seconds);
  EXPECT_EQ(shown, GetParam().shown);
}

// Minutes lose their leading zero, hours appear from 3600 up and have no cap, so 360000 is
// 100:00:00. The last text is the largest int64: 9223372036854775807 = 2562047788015215 × 3600 +
// 1807, and 1807 seconds show as 30:07.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, TrackLengthTest,
    ::testing::Values(LengthCase{"0", "0:00"}, LengthCase{"5", "0:05"}, LengthCase{"59", "0:59"},
                      LengthCase{"245", "4:05"}, LengthCase{"600", "10:00"},
                      LengthCase{"3599", "59:59"}, LengthCase{"3600", "1:00:00"},
                      LengthCase{"3725", "1:02:05"}, LengthCase{"7322", "2:02:02"},
                      LengthCase{"18000", "5:00:00"}, LengthCase{"360000", "100:00:00"},
                      // The largest length there is: its text is the longest.
                      LengthCase{"9223372036854775807", "2562047788015215:30:07"}),
    lengthCaseName);

// Minus one, blank text, any negative number and a length followed by attributes all parse as
// Unknown, not Invalid.
INSTANTIATE_TEST_SUITE_P(UnknownLengths, TrackLengthTest,
                         ::testing::Values(LengthCase{"-1", ""}, LengthCase{"", ""},
                                           LengthCase{"  ", ""}, LengthCase{"-300", ""},
                                           LengthCase{"-1 tvg-id=\"x\" group-title=\"News\"", ""}),
                         lengthCaseName);

// A number too big for any length a track can have says as little as -1.
INSTANTIATE_TEST_SUITE_P(
    TooBigToHold, TrackLengthTest,
    ::testing::Values(LengthCase{"9223372036854775808", ""}, LengthCase{"99999999999999999999", ""},
                      LengthCase{"-9223372036854775809", ""},
                      LengthCase{"-9999999999999999999", ""},
                      LengthCase{"+123456789012345678901234567890.5 tvg-id=\"x\"", ""},
                      LengthCase{"-99999999999999999999999999999999999999", ""}),
    lengthCaseName);

// Surrounding blanks, a plus sign and a trailing dot are accepted. Fractions drop toward zero, so
// 9.7 gives 0:09 and -0.5 gives 0:00 rather than Unknown. Whatever follows the first blank is
// ignored, even a quoted comma or minus sign.
INSTANTIATE_TEST_SUITE_P(LenientForms, TrackLengthTest,
                         ::testing::Values(LengthCase{" 245", "4:05"}, LengthCase{"245 ", "4:05"},
                                           LengthCase{"+245", "4:05"}, LengthCase{"9.7", "0:09"},
                                           LengthCase{"6.640", "0:06"}, LengthCase{"10.", "0:10"},
                                           LengthCase{"-0", "0:00"}, LengthCase{"-0.5", "0:00"},
                                           LengthCase{"\t12\ttvg-shift=\"-0.5\"", "0:12"},
                                           LengthCase{"0 tvg-name=\"a,b\"", "0:00"}),
                         lengthCaseName);

// Anything glued to the digits makes the whole text Invalid, even where the number alone would be
// Unknown: "99999999999999999999" by itself is merely too big, but with "x" after it is no length.
// A colon, a lone sign or a fraction with no digit before the dot fail too.
INSTANTIATE_TEST_SUITE_P(NotLengths, TrackLengthTest,
                         ::testing::Values(LengthCase{"abc", nullptr}, LengthCase{"12abc", nullptr},
                                           LengthCase{"1:30", nullptr},
                                           LengthCase{";asljasdfii11)))00", nullptr},
                                           LengthCase{"-", nullptr}, LengthCase{".5", nullptr},
                                           LengthCase{"99999999999999999999x", nullptr},
                                           LengthCase{"-9223372036854775809:30", nullptr},
                                           LengthCase{"blah", nullptr}),
                         lengthCaseName);

}  // namespace
}  // namespace quillora
