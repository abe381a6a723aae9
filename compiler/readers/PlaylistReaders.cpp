/*
 * Maps a PlaylistType to a newly made reader of that format, each built with its default buffer
 * size. Every call returns a separate reader owned by the caller. For PlaylistType::Unknown the
 * result is null, and callers must check for it.
 */
#include "compiler/readers/PlaylistReaders.h"

#include "compiler/readers/AsxReader.h"
#include "compiler/readers/B4sReader.h"
#include "compiler/readers/CueReader.h"
#include "compiler/readers/M3uReader.h"
#include "compiler/readers/PlsReader.h"
#include "compiler/readers/WplReader.h"
#include "compiler/readers/XspfReader.h"

namespace quillora {

std::unique_ptr<PlaylistReader> readerFor(PlaylistType type) {
  switch (type) {
    case PlaylistType::M3u:
      return std::make_unique<M3uReader>();
    case PlaylistType::Pls:
      return std::make_unique<PlsReader>();
    case PlaylistType::Xspf:
      return std::make_unique<XspfReader>();
    case PlaylistType::Wpl:
      return std::make_unique<WplReader>();
    case PlaylistType::Asx:
      return std::make_unique<AsxReader>();
    case PlaylistType::B4s:
      return std::make_unique<B4sReader>();
    case PlaylistType::Cue:
      return std::make_unique<CueReader>();
    // Unknown, like any value outside the listed types, leaves the switch and gets nullptr.
    case PlaylistType::Unknown:
      break;
  }
  return nullptr;
}

}  // namespace quillora
