#include "fastcompile/Brisko.h"

#include "compiler/CompilePage.h"
#include "compiler/FailureReason.h"
#include "compiler/PageMarkup.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

namespace quillora {

BriskoExit runBrisko(Platform& platform, const std::function<void(std::string_view)>& explain) {
  const std::string path = settingsFileFor(platform);
  auto fail = [&](std::string_view why) {
    platform.messageBox(kSaveSettingsFirst, kBriskoTitle, MessageStyle::Exclamation);
    if (!why.empty()) explain(why);
    return BriskoExit::Failed;
  };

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
    case CompileOutcome::Failed:
      break;
  }
  return fail(failureReason(values.page, result, platform));
}

}  // namespace quillora
