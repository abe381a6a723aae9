#include "compiler/tags/TagCheck.h"

#include <deque>
#include <memory>

#include "compiler/FileTypes.h"
#include "compiler/readers/PlaylistReaders.h"
#include "compiler/tags/TaggedTracks.h"

namespace quillora {

namespace {

// The lines of the files whose tags cannot be read, in line order. A file
// that several tracks in a row share (a CUE sheet's) is reported once.
std::deque<Finding> unreadableFiles(Platform& platform, const std::string& listPath,
                                    TagReader& tags) {
  std::deque<Finding> found;
  const std::unique_ptr<PlaylistReader> reader = readerFor(playlistTypeOf(listPath));
  if (!reader) return found;
  std::string previous;
  // Only the files' tags are looked at.
  TracksIgnored none;
  TaggedTracks tagged(
      tags, listPath, none, TaggedTracks::Reading::EveryWithoutFilling,
      [&](const TrackOrigin& origin) {
        if (origin.path == nullptr || !origin.exists || origin.tags != nullptr) {
          return;
        }
        if (*origin.path == previous) return;
        previous = *origin.path;
        found.push_back({origin.line, "tags cannot be read from " + quotedInFinding(*origin.path)});
      });
  try {
    const std::unique_ptr<ByteSource> raw = platform.openForReading(listPath);
    reader->read(*raw, tagged);
  } catch (const std::exception&) {
    // The playlist's own check reports why it cannot be read.
  }
  tagged.finish();
  return found;
}

}  // namespace

std::uint64_t checkPlaylistWithTags(Platform& platform, const std::string& listPath,
                                    TagReader& tags,
                                    const std::function<void(const Finding&)>& report) {
  std::deque<Finding> unreadable = unreadableFiles(platform, listPath, tags);
  const std::uint64_t count = unreadable.size();
  const auto releaseUpTo = [&](std::uint64_t line) {
    while (!unreadable.empty() && unreadable.front().line <= line) {
      report(unreadable.front());
      unreadable.pop_front();
    }
  };
  const std::uint64_t checked = checkPlaylist(platform, listPath, [&](const Finding& finding) {
    releaseUpTo(finding.line);
    report(finding);
  });
  releaseUpTo(UINT64_MAX);
  return checked + count;
}

}  // namespace quillora
