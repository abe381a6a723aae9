#include "compiler/CompilePage.h"

#include <memory>
#include <new>

#include "compiler/PageColors.h"
#include "compiler/PlaylistTotals.h"
#include "compiler/pages/StyledPage.h"
#include "compiler/readers/PlaylistReaders.h"

namespace quillora {

CompileResult compilePage(const PageSettings& settings, std::string_view footerStyle,
                          Platform& platform) {
  // How far the run has come, for the user's reason if it fails.
  FailurePoint reached = FailurePoint::OpeningPlaylist;
  for (const PageColor* color : kColorsInPageOrder) {
    if (settings.*color->field == color->placeholder) {
      platform.messageBox(color->missingMessage, "Missing color!", MessageStyle::Exclamation);
      return {CompileOutcome::MissingColor, {}};
    }
  }

  // Nothing chosen yet is a beginner's commonest mistake: it is said as such,
  // not taken for a path of the wrong type.
  if (settings.listPath.empty()) {
    return {CompileOutcome::Failed, "no playlist is chosen", FailurePoint::OpeningPlaylist};
  }
  if (settings.savePath.empty()) {
    return {CompileOutcome::Failed, "no page is chosen", FailurePoint::OpeningPage};
  }

  // A wrong type touches no file: the last good page stays.
  const PlaylistType type = playlistTypeOf(settings.listPath);
  if (type == PlaylistType::Unknown) {
    platform.messageBox(wrongPlaylistTypeText(), kWrongTypeTitle, MessageStyle::Critical);
    return {CompileOutcome::WrongType,
            "the playlist \"" + settings.listPath + "\" is of no type that is read"};
  }
  if (!isPagePath(settings.savePath)) {
    platform.messageBox(kWrongPageTypeText, kWrongTypeTitle, MessageStyle::Critical);
    return {CompileOutcome::WrongType,
            "the page \"" + settings.savePath + "\" does not end in html or .htm"};
  }

  PlaylistTotals totals;
  try {
    std::unique_ptr<ByteSource> playlist = platform.openForReading(settings.listPath);
    if (needsTotals(settings.style)) {
      // The totals stand above the rows: a first pass through the playlist
      // counts them, a second writes the page.
      reached = FailurePoint::Making;
      totals = countTotals(*readerFor(type), *playlist);
      reached = FailurePoint::OpeningPlaylist;
      playlist = platform.openForReading(settings.listPath);
    }
    reached = FailurePoint::OpeningPage;
    std::unique_ptr<ByteSink> pageFile =
        platform.openForReplacing(settings.savePath, Durability::Normal);
    reached = FailurePoint::Making;
    // Every write also stamps the file's times in the file system's journal:
    // a big page costs the system less in fewer, larger writes.
    constexpr std::size_t kPageBlock = 512 * 1024;
    LineWriter out(*pageFile, kPageBlock);
    const std::unique_ptr<StyledPage> page = makeStyledPage(out, settings, footerStyle, totals);
    page->writeHead();
    readerFor(type)->read(*playlist, page->tracks());
    page->writeFoot();
    playlist.reset();
    out.commit();
  } catch (const std::exception& error) {
    // FileError and PlaylistError carry their own message; running out of
    // memory on a monstrous line is reported the same way.
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    if (outOfMemory) reached = FailurePoint::Memory;
    CompileResult failed{CompileOutcome::Failed,
                         outOfMemory ? "not enough memory to read the playlist" : error.what(),
                         reached};
    if (const auto* playlistError = dynamic_cast<const PlaylistError*>(&error)) {
      failed.failedAt = FailurePoint::PlaylistLine;
      failed.failedLine = playlistError->lineNumber();
      failed.lineReason = playlistError->reason();
    }
    return failed;
  }

  platform.messageBox(kDoneText, "", MessageStyle::Plain);
  CompileResult done{CompileOutcome::Finished, {}};
  if (needsTotals(settings.style)) done.totals = totals;
  return done;
}

}  // namespace quillora
