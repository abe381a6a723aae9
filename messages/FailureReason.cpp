#include "messages/FailureReason.h"

#include <functional>

#include "platform/PathText.h"

namespace quillora {

namespace {

// The buttons of quillora's window that put a path right.
const std::string kChooseList = "\"Choose List\"";
const std::string kSaveAs = "\"Save As\"";

struct Facts {
  const PageSettings& settings;
  const CompileResult& result;
  Platform& platform;
};

// One case: where the run stopped, a test of the machine as it is now, and
// the reason it gives. The first case that fits is taken.
struct ReasonCase {
  FailurePoint point;
  std::function<bool(const Facts&)> fits;
  std::function<std::string(const Facts&)> reason;
};

const ReasonCase kCases[] = {
    {FailurePoint::NoPlaylistChosen, [](const Facts&) { return true; },
     [](const Facts&) { return "No playlist is chosen. Choose one with " + kChooseList + "."; }},
    {FailurePoint::OpeningPlaylist,
     [](const Facts& f) {
       // A path with a NUL in it names no file at all; the system's reason says so.
       return f.settings.listPath.find('\0') == std::string::npos &&
              !f.platform.fileExists(f.settings.listPath);
     },
     [](const Facts& f) {
       return "The playlist " + quotedPath(f.settings.listPath) +
              " is not there: it may have been moved, renamed or deleted. Choose it again "
              "with " +
              kChooseList + ".";
     }},
    {FailurePoint::OpeningPlaylist, [](const Facts&) { return true; },
     [](const Facts& f) {
       return "The playlist cannot be read (" + f.result.error + "). Choose another one with " +
              kChooseList + ".";
     }},
    {FailurePoint::NoPageChosen, [](const Facts&) { return true; },
     [](const Facts&) { return "No page is chosen. Choose where it goes with " + kSaveAs + "."; }},
    {FailurePoint::OpeningPage,
     [](const Facts& f) {
       // A page named without a folder goes into the working folder, which is there.
       if (f.settings.savePath.find('/') == std::string::npos) return false;
       const std::string folder = folderOf(f.settings.savePath);
       return folder.find('\0') == std::string::npos && !f.platform.fileExists(folder);
     },
     [](const Facts& f) {
       return "The folder of the page, " + quotedPath(folderOf(f.settings.savePath)) +
              ", does not exist. Create it, or choose another place with " + kSaveAs + ".";
     }},
    {FailurePoint::OpeningPage, [](const Facts&) { return true; },
     [](const Facts& f) {
       return "The page cannot be written there (" + f.result.error +
              "). Choose another place with " + kSaveAs + ".";
     }},
    {FailurePoint::PlaylistLine, [](const Facts&) { return true; },
     [](const Facts& f) {
       return "The playlist holds a line that cannot be read (" + f.result.error +
              "). Correct that line, or save the playlist again from your player.";
     }},
    {FailurePoint::Memory, [](const Facts&) { return true; },
     [](const Facts&) {
       return std::string(
           "There is not enough memory to read the playlist: one of its lines is far too long.");
     }},
    {FailurePoint::Making, [](const Facts&) { return true; },
     [](const Facts& f) {
       return "Making the page failed (" + f.result.error + "). An earlier page is left as it was.";
     }},
};

}  // namespace

std::string failureReason(const PageSettings& settings, const CompileResult& result,
                          Platform& platform) {
  const Facts facts{settings, result, platform};
  for (const ReasonCase& reasonCase : kCases) {
    if (reasonCase.point == result.failedAt && reasonCase.fits(facts)) {
      return reasonCase.reason(facts);
    }
  }
  return result.error;
}

}  // namespace quillora
