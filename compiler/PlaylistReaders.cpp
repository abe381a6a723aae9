/*
 * Picks the reader for a playlist type: each known type gets a new reader of its own class, owned
 * by the caller through the unique_ptr.
 */
#include "compiler/PlaylistReaders.h"

#include "compiler/AsxReader.h"
#include "compiler/B4sReader.h"
#include "compiler/CueReader.h"
#include "compiler/M3uReader.h"
#include "compiler/PlsReader.h"
#include "compiler/WplReader.h"
#include "compiler/XspfReader.h"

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
    case PlaylistType::Unknown:
      break;
  }
  // Unknown, and any value the switch does not name, ends here, so callers must test for nullptr
  // before reading.
  return nullptr;
}

}  // namespace quillora
