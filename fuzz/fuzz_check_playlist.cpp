// libFuzzer target: brisko --check on a playlist of any bytes. The input's
// size picks the playlist's type.
//
// Checked: every finding is one printable line (brisko prints each as
// PLAYLIST:LINE: message, and a line break in a message would forge another),
// the findings come in the order of the playlist's lines, none names a line
// past the playlist's end, the count returned is the count reported, and
// every file opened was closed.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "compiler/FileTypes.h"
#include "compiler/check/PlaylistCheck.h"
#include "support/MemoryPlatform.h"

namespace {

using namespace quillora;
using namespace quillora::testing;
using quillora::fuzz::require;

// Lines as the readers count them: CR, LF and CR LF each end one.
std::uint64_t lineCount(std::string_view bytes) {
  std::uint64_t lines = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path =
      "/memory/list." +
      std::string(kPlaylistExtensions[size % kPlaylistExtensions.size()].extension);
  MemoryPlatform platform;
  platform.files[path] = bytes;
  platform.files["/memory/here.mp3"] = "";

  std::uint64_t reported = 0;
  std::uint64_t lastLine = 0;
  // UTF-16 playlists count their lines in characters, never more than bytes.
  const std::uint64_t mostLines = lineCount(bytes) + size;
  const std::uint64_t count = checkPlaylist(platform, path, [&](const Finding& finding) {
    ++reported;
    require(!finding.message.empty(), "a finding without a message");
    require(finding.message.find_first_of("\r\n") == std::string::npos,
            "a finding's message breaks the line", finding.message);
    require(finding.line >= lastLine, "findings out of the playlist's order", finding.message);
    require(finding.line <= mostLines, "a finding past the playlist's end", finding.message);
    lastLine = finding.line;
  });
  require(count == reported, "the count returned is not the findings reported");
  require(platform.openHandles() == 0, "a file was left open");
  return 0;
}
