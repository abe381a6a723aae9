#include "compiler/CompilePage.h"

#include <memory>
#include <new>

#include "compiler/pages/StyledPage.h"
#include "compiler/pages/TrackRows.h"
#include "compiler/readers/PlaylistReaders.h"
#include "compiler/tags/TaggedTracks.h"

namespace quillora {

namespace {

CompileResult failedAt(FailurePoint point, std::string error = {}) {
  CompileResult failed;
  failed.outcome = CompileOutcome::Failed;
  failed.failedAt = point;
  failed.error = std::move(error);
  return failed;
}

}  // namespace

CompileResult compilePage(const PageSettings& settings, std::string_view footerStyle,
                          FileAccess& files, NamedBy pageNamedBy, TagReader* tags) {
  for (const PageColor* color : kColorsInPageOrder) {
    if (settings.*color->field == color->placeholder) {
      CompileResult missing;
      missing.outcome = CompileOutcome::MissingColor;
      missing.missingColor = color;
      return missing;
    }
  }

  // Nothing chosen yet is a beginner's commonest mistake: it is told as such,
  // not taken for a path of the wrong type.
  if (settings.listPath.empty()) return failedAt(FailurePoint::NoPlaylistChosen);
  if (settings.savePath.empty()) return failedAt(FailurePoint::NoPageChosen);

  // A wrong type touches no file: the last good page stays.
  const PlaylistType type = playlistTypeOf(settings.listPath);
  if (type == PlaylistType::Unknown || !isPagePath(settings.savePath)) {
    CompileResult wrong;
    wrong.outcome = CompileOutcome::WrongType;
    wrong.wrongType = type == PlaylistType::Unknown ? WrongTypePath::Playlist : WrongTypePath::Page;
    return wrong;
  }

  TagReader* const tagReader = settings.tags ? tags : nullptr;
  // How far the run has come, for the user's reason if it fails.
  FailurePoint reached = FailurePoint::OpeningPlaylist;
  CompileResult done;
  try {
    std::unique_ptr<ByteSource> playlist = files.openForReading(settings.listPath);
    PlaylistTotals counted;
    if (needsTotals(settings.style)) {
      // The totals stand above the rows: a first pass through the playlist
      // counts them, a second writes the page.
      reached = FailurePoint::Making;
      if (tagReader != nullptr) {
        // The totals count the lengths that the tags fill in, as the rows show them.
        TrackRowsOf<PlaylistTotals> rows(counted);
        readTracks(*readerFor(type), *playlist, rows, tagReader, settings.listPath);
        rows.finish();
      } else {
        counted = countTotals(*readerFor(type), *playlist);
      }
      reached = FailurePoint::OpeningPlaylist;
      playlist = files.openForReading(settings.listPath);
    }
    reached = FailurePoint::OpeningPage;
    std::unique_ptr<ByteSink> pageFile =
        files.openForReplacing(settings.savePath, Durability::Normal, {pageNamedBy, kPageFiles});
    reached = FailurePoint::Making;
    // Every write also stamps the file's times in the file system's journal:
    // a big page costs the system less in fewer, larger writes.
    constexpr std::size_t kPageBlock = 512 * 1024;
    LineWriter out(*pageFile, kPageBlock);
    const std::unique_ptr<StyledPage> page = makeStyledPage(out, settings, footerStyle, counted);
    page->writeHead();
    readTracks(*readerFor(type), *playlist, page->tracks(), tagReader, settings.listPath);
    page->writeFoot();
    playlist.reset();
    out.commit();
    done.totals = page->totals();
  } catch (const PlaylistError& error) {
    CompileResult failed = failedAt(FailurePoint::PlaylistLine, error.what());
    failed.failedLine = error.lineNumber();
    failed.lineReason = error.reason();
    return failed;
  } catch (const std::bad_alloc&) {
    // Running out of memory on a monstrous line.
    return failedAt(FailurePoint::Memory);
  } catch (const std::exception& error) {
    // FileError and ModernPageError carry their own message.
    return failedAt(reached, error.what());
  }
  return done;
}

}  // namespace quillora
