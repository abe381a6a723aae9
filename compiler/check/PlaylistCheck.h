// What is wrong with a playlist before it is published: brisko --check.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace quillora {

// One thing found, at a line of the playlist (0 when it is about the whole
// file).
struct Finding {
  std::uint64_t line = 0;
  std::string message;
  bool operator==(const Finding&) const = default;
};

// Reads the playlist at `listPath` and reports each finding, in the order of
// the playlist's lines: local files that do not exist (relative paths taken
// from the playlist's folder, file:// locations decoded), duplicate entries,
// unknown or malformed lengths, bytes that are not valid UTF-8, a streaming
// manifest (HLS) given as a playlist, a PLS whose NumberOfEntries does not
// match its entries, and a playlist that cannot be read at all. Windows
// paths ("C:\...", "\\server\...") count as missing; URLs of other schemes
// and file:// URLs of other hosts are not looked at. Every malformed length
// of an M3U or PLS is reported; any other line the reader rejects is the last
// finding. Findings go out as soon as nothing can come before them, so only
// the duplicate check's map grows with the playlist. Returns the number of
// findings.
std::uint64_t checkPlaylist(Platform& platform, const std::string& listPath,
                            const std::function<void(const Finding&)>& report);

// A playlist's text or a path in quotes on one line of a finding: control
// bytes become "?".
std::string quotedInFinding(std::string_view text);

}  // namespace quillora
