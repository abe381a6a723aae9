#include "fastcompile/Brisko.h"

#include "compiler/CompilePage.h"
#include "compiler/FailureReason.h"
#include "compiler/pages/PageMarkup.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

namespace quillora {

BriskoExit runBrisko(Platform& platform, const std::function<void(std::string_view)>& explain) {
  auto fail = [&](std::string_view why) {
    platform.messageBox(kSaveSettingsFirst, kBriskoTitle, MessageStyle::Exclamation);
    if (!why.empty()) explain(why);
    return BriskoExit::Failed;
  };
  std::string path;
  try {
    path = settingsFileFor(platform);
  } catch (const FileError& error) {
    return fail("settings: " + std::string(error.what()));
  }

  SettingsValues values;
  SettingsReadResult read = readSettings(platform, path, values, SwatchLines::Skip);
  if (!read.complete()) return fail("settings: " + read.message);

  const CompileResult result = compilePage(values.page, kBriskoFooterStyle, platform);
  switch (result.outcome) {
    case CompileOutcome::Finished:
      return BriskoExit::Finished;
    case CompileOutcome::MissingColor:
      // The run's own box has named the colour.
      return fail("settings: a page colour was never chosen");
    case CompileOutcome::WrongType:
      // The run's own box has named the types; the cause names the path.
      return fail("settings: " + result.failure);
    case CompileOutcome::Failed:
      break;
  }
  return fail(failureReason(values.page, result, platform));
}

}  // namespace quillora
