/*
 * Runs brisko with no arguments. It finds the settings file, reads it, compiles the saved page and
 * reports through message boxes and the explain callback. A failing step reports once through say
 * and returns Failed, so later steps never see a missing path or incomplete settings.
 */
#include "fastcompile/Brisko.h"

#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/tags/TagCacheLocation.h"
#include "messages/RunMessages.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

namespace quillora {

namespace {

// Shows every box in order, then hands the explanation to explain only when it is non-empty.
void say(const BriskoMessages& messages, MessageBoxes& boxes,
         const std::function<void(std::string_view)>& explain) {
  for (const BoxMessage& box : messages.boxes) boxes.messageBox(box.text, box.title, box.style);
  if (!messages.explanation.empty()) explain(messages.explanation);
}

}  // namespace

BriskoExit runBrisko(Platform& platform, MessageBoxes& boxes,
                     const std::function<void(std::string_view)>& explain) {
  std::string path;
  try {
    path = settingsFileFor(platform);
  } catch (const FileError& error) {
    say(briskoSettingsMessages(error.what()), boxes, explain);
    return BriskoExit::Failed;
  }

  SettingsValues values;
  SettingsReadResult read = readSettings(platform, path, values, SwatchLines::Skip);
  if (!read.complete()) {
    say(briskoSettingsMessages(read.message), boxes, explain);
    return BriskoExit::Failed;
  }

  // The page is the one the user chose in quillora.
  // The tags are read only when the settings ask for them.
  const std::unique_ptr<TagReader> tags =
      values.page.tags ? makeTagReader(platform, TagCacheUse::Kept) : nullptr;
  const CompileResult result =
      compilePage(values.page, kBriskoFooterStyle, platform, NamedBy::User, tags.get());
  // A tag reader's warning goes to explain before say runs, so it comes ahead of any explanation
  // in the run messages.
  if (tags) {
    if (const std::optional<std::string> warning = tags->takeWarning()) explain(*warning);
  }
  say(briskoRunMessages(values.page, result, platform), boxes, explain);
  return result.outcome == CompileOutcome::Finished ? BriskoExit::Finished : BriskoExit::Failed;
}

}  // namespace quillora
