// What each program says of a run's result: quillora's box, brisko's boxes
// and explaining line without arguments, and its console line with them.
#include "messages/RunMessages.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/FakePlatform.h"
#include "support/NamedCase.h"
#include "support/PageCheck.h"

namespace quillora {
namespace {

using namespace quillora::testing;

// Nothing is created at these paths; they appear only as text in the expected messages.
const std::string kList = "/nowhere/mix.m3u";
const std::string kPage = "/nowhere/mix.html";
// After every case that does not finish, brisko shows this box after its own, titled "Brisko" in
// Exclamation style. The finished case leaves it out.
const BoxMessage kSaveSettingsBox{std::string(kSaveSettingsFirst), "Brisko",
                                  MessageStyle::Exclamation};

// quillora is the one box quillora shows. briskoBoxes and explanation are what brisko shows when
// run without arguments, and consoleLine is its line when run with them.
struct MessagesCase : NamedCase {
  // The function receives a default-built CompileResult and sets only the fields a run of that
  // kind would leave.
  std::function<void(CompileResult&)> arrange;  // from a finished run
  BoxMessage quillora;
  std::vector<BoxMessage> briskoBoxes;
  std::string explanation;
  std::string consoleLine;
};

class RunMessagesTest : public ::testing::TestWithParam<MessagesCase> {};

// The same settings and result go to all three wordings, so the cases pin down how each program
// words one result.
TEST_P(RunMessagesTest, WordsTheResultForEachProgram) {
  PageSettings settings = check::coloredSettings();
  settings.listPath = kList;
  settings.savePath = kPage;
  CompileResult result;
  GetParam().arrange(result);
  FakePlatform platform;

  // Only the box functions take the platform; consoleFailureLine is worded from the settings and
  // the result alone.
  EXPECT_EQ(quilloraRunBox(settings, result, platform), GetParam().quillora);
  EXPECT_EQ(briskoRunMessages(settings, result, platform),
            (BriskoMessages{GetParam().briskoBoxes, GetParam().explanation}));
  EXPECT_EQ(consoleFailureLine(settings, result), GetParam().consoleLine);
}

// Sets the three fields every Failed case needs and returns the result. The error defaults to
// empty, which is what the noPlaylistChosen and memory cases keep.
CompileResult& failed(CompileResult& result, FailurePoint point, std::string error = {}) {
  result.outcome = CompileOutcome::Failed;
  result.failedAt = point;
  result.error = std::move(error);
  return result;
}

// Only quillora's box starts with this line; brisko's explanation carries the same reason without
// it.
const char* const kMade = "The page could not be made.\n";

// A finished run gives empty explanation and console texts. Wrong-type and missing-colour results
// show their own box before kSaveSettingsBox, while Failed results show kSaveSettingsBox alone.
// Every console line starts with the playlist's path.
INSTANTIATE_TEST_SUITE_P(
    Results, RunMessagesTest,
    ::testing::Values(
        MessagesCase{"finished",
                     [](CompileResult&) {},
                     {"Done!", "", MessageStyle::PlainOpenPage},
                     {{"Done!", "", MessageStyle::Plain}},
                     "",
                     ""},
        MessagesCase{
            "missingHighlightText",
            [](CompileResult& r) {
              // missingColor points at the kPageColors row for hltextColor, and that row's label
              // becomes the "Highlight Text" the messages name.
              r.outcome = CompileOutcome::MissingColor;
              r.missingColor = &kPageColors[rowOf(&PageSettings::hltextColor)];
            },
            {"Please enter a Highlight Text color!", "Missing color!", MessageStyle::Exclamation},
            {{"Please enter a Highlight Text color!", "Missing color!", MessageStyle::Exclamation},
             kSaveSettingsBox},
            "settings: a page colour was never chosen",
            kList + ": Please enter a Highlight Text color!"},
        MessagesCase{"wrongPlaylistType",
                     [](CompileResult& r) {
                       // The same outcome with WrongTypePath::Page words the page instead, as the
                       // next case shows.
                       r.outcome = CompileOutcome::WrongType;
                       r.wrongType = WrongTypePath::Playlist;
                     },
                     {"Source file MUST be a .m3u, .m3u8, .pls, .xspf, .wpl, .asx, .b4s or .cue "
                      "file!",
                      "Wrong File Type!", MessageStyle::Critical},
                     {{"Source file MUST be a .m3u, .m3u8, .pls, .xspf, .wpl, .asx, .b4s or .cue "
                       "file!",
                       "Wrong File Type!", MessageStyle::Critical},
                      kSaveSettingsBox},
                     "settings: the playlist \"" + kList + "\" is of no type that is read",
                     kList + ": the playlist \"" + kList + "\" is of no type that is read"},
        MessagesCase{
            "wrongPageType",
            [](CompileResult& r) {
              r.outcome = CompileOutcome::WrongType;
              r.wrongType = WrongTypePath::Page;
            },
            {"Output file MUST be a .html file!", "Wrong File Type!", MessageStyle::Critical},
            {{"Output file MUST be a .html file!", "Wrong File Type!", MessageStyle::Critical},
             kSaveSettingsBox},
            "settings: the page \"" + kPage + "\" does not end in html or .htm",
            kList + ": the page \"" + kPage + "\" does not end in html or .htm"},
        MessagesCase{
            "noPlaylistChosen",
            [](CompileResult& r) { failed(r, FailurePoint::NoPlaylistChosen); },
            {std::string(kMade) + "No playlist is chosen. Choose one with \"Choose List\".",
             "Quillora", MessageStyle::Critical},
            {kSaveSettingsBox},
            "No playlist is chosen. Choose one with \"Choose List\".",
            kList + ": no playlist is chosen"},
        MessagesCase{"playlistLine",
                     [](CompileResult& r) {
                       // The boxes quote the whole error, while the console line is built from
                       // failedLine and lineReason as "path:7: reason", so both are set here.
                       failed(r, FailurePoint::PlaylistLine,
                              "playlist line 7: the length \"x\" is not a number");
                       r.failedLine = 7;
                       r.lineReason = "the length \"x\" is not a number";
                     },
                     {std::string(kMade) +
                          "The playlist holds a line that cannot be read (playlist line 7: the "
                          "length \"x\" is not a number). Correct that line, or save the playlist "
                          "again from your player.",
                      "Quillora", MessageStyle::Critical},
                     {kSaveSettingsBox},
                     "The playlist holds a line that cannot be read (playlist line 7: the length "
                     "\"x\" is not a number). Correct that line, or save the playlist again from "
                     "your player.",
                     kList + ":7: the length \"x\" is not a number"},
        MessagesCase{"memory",
                     [](CompileResult& r) { failed(r, FailurePoint::Memory); },
                     {std::string(kMade) +
                          "There is not enough memory to read the playlist: one of its lines is "
                          "far too long.",
                      "Quillora", MessageStyle::Critical},
                     {kSaveSettingsBox},
                     "There is not enough memory to read the playlist: one of its lines is far "
                     "too long.",
                     kList + ": not enough memory to read the playlist"},
        MessagesCase{"making",
                     [](CompileResult& r) {
                       // The boxes wrap the error in parentheses and add that the earlier page is
                       // kept, while the console line gives the error unchanged after the
                       // playlist's path.
                       failed(r, FailurePoint::Making,
                              "cannot write \"" + kPage + "\": No space left on device");
                     },
                     {std::string(kMade) + "Making the page failed (cannot write \"" + kPage +
                          "\": No space left on device). An earlier page is left as it was.",
                      "Quillora", MessageStyle::Critical},
                     {kSaveSettingsBox},
                     "Making the page failed (cannot write \"" + kPage +
                         "\": No space left on device). An earlier page is left as it was.",
                     kList + ": cannot write \"" + kPage + "\": No space left on device"}),
    caseName);

// A settings failure shows only the save-settings box, and its explanation is the error prefixed
// with "settings: ".
TEST(BriskoSettingsMessages, AskForTheSettingsAndSayWhatStopped) {
  EXPECT_EQ(
      briskoSettingsMessages("cannot open \"/x/Quillora.cfg\": No such file or directory"),
      (BriskoMessages{{kSaveSettingsBox},
                      "settings: cannot open \"/x/Quillora.cfg\": No such file or directory"}));
}

}  // namespace
}  // namespace quillora
