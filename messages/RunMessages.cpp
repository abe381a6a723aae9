#include "messages/RunMessages.h"

#include "compiler/FileTypes.h"
#include "messages/FailureReason.h"
#include "platform/PathText.h"

namespace quillora {

namespace {

constexpr std::string_view kDoneText = "Done!";
constexpr std::string_view kMissingColorTitle = "Missing color!";
constexpr std::string_view kWrongTypeTitle = "Wrong File Type!";
constexpr std::string_view kWrongPageTypeText = "Output file MUST be a .html file!";
constexpr std::string_view kCouldNotBeMade = "The page could not be made.\n";

// The box of a run that stopped at a check before any file was opened: the
// colour never chosen, or the type refused.
BoxMessage checkBox(const CompileResult& result) {
  if (result.outcome == CompileOutcome::MissingColor) {
    return {std::string(result.missingColor->missingMessage), std::string(kMissingColorTitle),
            MessageStyle::Exclamation};
  }
  return {result.wrongType == WrongTypePath::Playlist ? wrongPlaylistTypeText()
                                                      : std::string(kWrongPageTypeText),
          std::string(kWrongTypeTitle), MessageStyle::Critical};
}

// The path of a refused type, named.
std::string wrongTypeCause(const PageSettings& settings, const CompileResult& result) {
  if (result.wrongType == WrongTypePath::Playlist) {
    return "the playlist " + quotedPath(settings.listPath) + " is of no type that is read";
  }
  return "the page " + quotedPath(settings.savePath) + " " + std::string(kNotAPagePath);
}

// Why a run stopped, in a few plain words after the file's path.
std::string failureCause(const CompileResult& result) {
  switch (result.failedAt) {
    case FailurePoint::NoPlaylistChosen:
      return "no playlist is chosen";
    case FailurePoint::NoPageChosen:
      return "no page is chosen";
    case FailurePoint::Memory:
      return "not enough memory to read the playlist";
    default:
      return result.error;
  }
}

// brisko's box that asks for the settings to be saved, and the line that
// explains why.
BriskoMessages askToSaveSettings(std::string explanation) {
  return {{{std::string(kSaveSettingsFirst), std::string(kBriskoTitle), MessageStyle::Exclamation}},
          std::move(explanation)};
}

}  // namespace

BoxMessage quilloraRunBox(const PageSettings& settings, const CompileResult& result,
                          Platform& platform) {
  switch (result.outcome) {
    case CompileOutcome::Finished:
      return {std::string(kDoneText), "", MessageStyle::PlainOpenPage};
    case CompileOutcome::MissingColor:
    case CompileOutcome::WrongType:
      return checkBox(result);
    case CompileOutcome::Failed:
      break;
  }
  return {std::string(kCouldNotBeMade) + failureReason(settings, result, platform),
          std::string(kQuilloraTitle), MessageStyle::Critical};
}

std::string quilloraDoneDetails(const PageSettings& settings, const CompileResult& result) {
  return totalsText(result.totals) + "\nPage: " + settings.savePath;
}

BriskoMessages briskoRunMessages(const PageSettings& settings, const CompileResult& result,
                                 Platform& platform) {
  switch (result.outcome) {
    case CompileOutcome::Finished:
      return {{{std::string(kDoneText), "", MessageStyle::Plain}}, ""};
    case CompileOutcome::MissingColor:
    case CompileOutcome::WrongType: {
      // The run's own box names the colour or the types; the explanation,
      // what in the settings is wrong.
      BriskoMessages said = briskoSettingsMessages(result.outcome == CompileOutcome::MissingColor
                                                       ? "a page colour was never chosen"
                                                       : wrongTypeCause(settings, result));
      said.boxes.insert(said.boxes.begin(), checkBox(result));
      return said;
    }
    case CompileOutcome::Failed:
      break;
  }
  return askToSaveSettings(failureReason(settings, result, platform));
}

BriskoMessages briskoSettingsMessages(std::string_view problem) {
  return askToSaveSettings("settings: " + std::string(problem));
}

std::string consoleFailureLine(const PageSettings& settings, const CompileResult& result) {
  switch (result.outcome) {
    case CompileOutcome::Finished:
      break;
    case CompileOutcome::MissingColor:
      return settings.listPath + ": " + checkBox(result).text;
    case CompileOutcome::WrongType:
      return settings.listPath + ": " + wrongTypeCause(settings, result);
    case CompileOutcome::Failed:
      // The line stands in its own place; its reason follows.
      if (result.failedAt == FailurePoint::PlaylistLine) {
        return settings.listPath + ":" + std::to_string(result.failedLine) + ": " +
               result.lineReason;
      }
      return settings.listPath + ": " + failureCause(result);
  }
  return {};
}

}  // namespace quillora
