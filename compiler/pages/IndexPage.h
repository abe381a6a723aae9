// The index of a folder's pages: one modern page that links every playlist's
// page with its number of tracks and total length, and the grand total.
#pragma once

#include <string>
#include <vector>

#include "compiler/PageSettings.h"
#include "compiler/PlaylistTotals.h"
#include "compiler/pages/PageLinks.h"
#include "compiler/text/LineWriter.h"

namespace quillora {

struct IndexEntry {
  std::string name;  // the playlist's name (playlistName)
  std::string link;  // the page, relative to the index, with "/" between folders
  PlaylistTotals totals;
  // The playlist's path inside the folder ("sub/mix.m3u"), which tells pages
  // of the same name apart; where empty, the link without ".html" does.
  std::string place;
};

// Writes the index titled `title`, in the modern style with the colours and
// alignment of `settings`, rows in the order of `entries`. Throws
// ModernPageError when a colour cannot go into the style sheet.
void writeIndexPage(LineWriter& out, const PageSettings& settings, std::string_view title,
                    const std::vector<IndexEntry>& entries);

}  // namespace quillora
