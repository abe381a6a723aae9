// libFuzzer target: whole compile runs on in-memory files.
//
// Input without the separator below: the playlist's bytes, compiled by
// compilePage with chosen colours; the input's size picks the playlist type
// (one of every format, or a wrong one), the page type, the page style, start
// times and a disk fault. Each input runs once without a fault and once with
// it.
//
// Input with the separator: the settings file's bytes, the separator, the
// playlist's bytes; brisko's whole run reads the settings file from the
// program folder and compiles the playlist that it names.
//
// Checked: the outcome against the messages made of it; a finished run
// committed one page that keeps the markup's structure of its style, every
// line ended by CR LF and no markup of the input's (a modern page: valid
// UTF-8 text, totals and start times that its rows add up to); a failed run
// committed nothing, left the old page, and says why; a wrong type has its
// box and touched nothing; every file opened was closed.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "fastcompile/Brisko.h"
#include "messages/RunMessages.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"
#include "support/MemoryPlatform.h"
#include "support/MemoryStreams.h"
#include "support/ModernPageCheck.h"
#include "support/PageCheck.h"
#include "support/RecordedBoxes.h"

namespace {

using namespace quillora;
using namespace quillora::testing;
using quillora::fuzz::require;

constexpr std::string_view kSeparator{"\n\0playlist\0\n", 12};
constexpr std::string_view kOldPage = "an earlier page\r\n";

// How the page's rows may stand; None when a path has a wrong type.
check::RowRule rowRule(const PageSettings& settings) {
  const PlaylistType type = playlistTypeOf(settings.listPath);
  if (type == PlaylistType::Unknown || !isPagePath(settings.savePath)) return check::RowRule::None;
  // A PLS length may stand alone; every other reader reports whole rows.
  return type == PlaylistType::Pls ? check::RowRule::Pls : check::RowRule::M3u;
}

void checkFinishedPage(MemoryPlatform& platform, const PageSettings& settings,
                       std::string_view footer) {
  require(platform.commits == std::vector<std::string>{settings.savePath},
          "a finished run did not replace exactly its page");
  const check::RowRule rule = rowRule(settings);
  require(rule != check::RowRule::None, "a run of a wrong type finished");
  const std::string& page = platform.files[settings.savePath];
  if (settings.style == PageStyle::Modern) {
    const check::ModernPageCheck result = check::checkModernPage(page, settings);
    require(result.ok(), result.error, page);
  } else {
    const check::PageCheck result = check::checkPage(page, settings, footer, rule);
    require(result.ok(), result.error, page);
  }
}

// A line that says why a run did not finish: one line, not empty.
void requireOneLine(const std::string& line, const char* what) {
  require(!line.empty() && line.find_first_of("\r\n") == std::string::npos, what, line);
}

// A wrong type: its box, nothing touched.
void checkWrongType(MemoryPlatform& platform, const PageSettings& settings,
                    const CompileResult& result) {
  require(rowRule(settings) == check::RowRule::None, "a right type was refused");
  require(platform.commits.empty() && platform.bytesWritten == 0, "a wrong type wrote a page");
  const BoxMessage box = quilloraRunBox(settings, result, platform);
  require(box.title == "Wrong File Type!" && box.style == MessageStyle::Critical,
          "a wrong type without its box");
  requireOneLine(consoleFailureLine(settings, result), "a wrong type without a one-line cause");
}

struct Run {
  CompileOutcome outcome;
  std::string error;
  std::string consoleLine;  // for a run that did not finish
  std::string page;         // committed page, if any
  std::uint64_t pageSize = 0;
};

// compilePage on the playlist with chosen colours; `fault` from 0 (none) to 7.
Run compileOnce(std::string_view playlist, const PageSettings& settings, int fault,
                std::size_t faultAt) {
  MemoryPlatform platform;
  platform.files[settings.listPath] = std::string(playlist);
  platform.files[settings.savePath] = std::string(kOldPage);
  platform.readChunk = 1 + playlist.size() % 509;
  switch (fault) {
    case 1:
      platform.faults.readFailsAfter = faultAt;
      platform.faults.onlyPath = settings.listPath;
      break;
    case 2:
      platform.faults.write = {WriteFault::Stage::Write, faultAt};
      break;
    case 3:
      platform.faults.write = {WriteFault::Stage::Flush};
      break;
    case 4:
      platform.faults.write = {WriteFault::Stage::Rename};
      break;
    default:
      break;
  }
  Run run;
  const CompileResult result = compilePage(settings, kQuilloraFooterStyle, platform);
  run.outcome = result.outcome;
  run.error = result.error;
  run.consoleLine = consoleFailureLine(settings, result);
  require(platform.openHandles() == 0, "a file was left open");

  if (run.outcome == CompileOutcome::Finished) {
    checkFinishedPage(platform, settings, kQuilloraFooterStyle);
    run.page = platform.files[settings.savePath];
  } else if (run.outcome == CompileOutcome::WrongType) {
    checkWrongType(platform, settings, result);
    require(platform.files[settings.savePath] == kOldPage, "a wrong type changed the old page");
  } else {
    require(run.outcome == CompileOutcome::Failed, "a missing colour with every colour chosen");
    require(platform.commits.empty(), "a failed run replaced a file");
    require(platform.files[settings.savePath] == kOldPage, "a failed run changed the old page");
    requireOneLine(run.consoleLine, "a failed run without a one-line reason");
  }
  run.pageSize = platform.bytesWritten;
  return run;
}

void fuzzCompilePage(std::string_view playlist) {
  // The last two kinds are wrong: a playlist ending, then a page ending.
  static const char* const kListTypes[] = {".m3u", ".M3U8", ".pls", ".xspf", ".wpl",
                                           ".asx", ".b4s",  ".cue", ".txt",  ".pls"};
  static const char* const kPageTypes[] = {".html", ".HTM", ".html", ".htm",  ".html",
                                           ".html", ".htm", ".html", ".html", ".txt"};
  PageSettings settings = check::coloredSettings();
  const std::size_t kind = playlist.size() % std::size(kListTypes);
  settings.listPath = std::string("/memory/list") + kListTypes[kind];
  settings.savePath = std::string("/memory/page") + kPageTypes[kind];
  settings.style = (playlist.size() / 25) % 2 == 1 ? PageStyle::Modern : PageStyle::Classic;
  settings.startTimes = (playlist.size() / 50) % 2 == 1;
  settings.links = (playlist.size() / 100) % 2 == 1;

  const Run clean = compileOnce(playlist, settings, 0, 0);
  const int fault = static_cast<int>(1 + (playlist.size() / std::size(kListTypes)) % 4);
  const std::size_t faultAt =
      fault == 1 ? playlist.size() / 2 : static_cast<std::size_t>(clean.pageSize * 3 / 4);
  const Run faulty = compileOnce(playlist, settings, fault, faultAt);

  const bool reads = rowRule(settings) != check::RowRule::None;
  auto failedWith = [&faulty](std::string_view reason) {
    return faulty.outcome == CompileOutcome::Failed &&
           faulty.error.find(reason) != std::string::npos;
  };
  if (!reads) {
    // Nothing was opened, so no fault can strike.
    require(clean.outcome == CompileOutcome::WrongType &&
                faulty.outcome == CompileOutcome::WrongType &&
                faulty.consoleLine == clean.consoleLine,
            "a wrong type depends on the disk");
  } else if (clean.outcome == CompileOutcome::Failed) {
    // The fault may strike first, or the same playlist line fails again.
    require(faulty.outcome == CompileOutcome::Failed, "a fault made a failed run finish");
  } else if (fault == 1) {
    require(failedWith(kInjectedReadReason), "a read error went unnoticed", faulty.error);
  } else if (fault == 2) {
    require(failedWith(kInjectedWriteReason), "a write error went unnoticed", faulty.error);
  } else if (fault == 3) {
    require(failedWith(kInjectedFlushReason), "a flush error went unnoticed", faulty.error);
  } else {
    require(failedWith(kInjectedRenameReason), "a rename error went unnoticed", faulty.error);
  }
}

void fuzzBrisko(std::string_view settingsFile, std::string_view playlist) {
  MemoryPlatform platform;
  const std::string settingsPath = settingsFileFor(platform);
  platform.files[settingsPath] = std::string(settingsFile);

  // What brisko will find in the settings file.
  MemorySource source{std::string(settingsFile)};
  SettingsValues values;
  const SettingsReadResult read = readSettings(source, values, SwatchLines::Skip);
  const PageSettings settings = values.page;
  if (read.complete() && settings.listPath != settingsPath) {
    platform.files[settings.listPath] = std::string(playlist);
  }
  const bool hadPage = platform.files.contains(settings.savePath);
  const std::string before = hadPage ? platform.files[settings.savePath] : std::string();

  std::vector<std::string> explained;
  FakeBoxes boxes;
  const BriskoExit exit = runBrisko(
      platform, boxes, [&explained](std::string_view why) { explained.emplace_back(why); });
  require(platform.openHandles() == 0, "a file was left open");

  if (exit == BriskoExit::Finished) {
    require(read.complete(), "brisko finished on a settings file that stops short");
    require(explained.empty(), "a finished run explained a failure");
    checkFinishedPage(platform, settings, kBriskoFooterStyle);
    require(boxes.boxes == std::vector<RecordedBox>{{"Done!", "", MessageStyle::Plain}},
            "a finished run showed more than \"Done!\"");
    return;
  }
  require(platform.commits.empty(), "a failed run replaced a file");
  if (hadPage) {
    require(platform.files[settings.savePath] == before, "a failed run changed the old page");
  }

  require(!boxes.boxes.empty() && boxes.boxes.back() == RecordedBox{std::string(kSaveSettingsFirst),
                                                                    std::string(kBriskoTitle),
                                                                    MessageStyle::Exclamation},
          "a failed run without brisko's settings message");
  require(explained.size() == 1 && !explained[0].empty() &&
              explained[0].find_first_of("\r\n") == std::string::npos,
          "a failed run without one line that says why");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(kSeparator);
  if (split == std::string_view::npos) {
    fuzzCompilePage(input);
  } else {
    fuzzBrisko(input.substr(0, split), input.substr(split + kSeparator.size()));
  }
  return 0;
}
