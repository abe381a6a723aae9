// The playlists chosen last, newest first, which the window offers again.
// They are kept in a small file of their own beside the settings file
// (kRecentFileName), so the settings file stays as it always was and a
// portable copy keeps its list in its own folder: one path a line, LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileAccess.h"

namespace quillora {

inline constexpr std::size_t kRecentPlaylists = 10;
inline constexpr std::string_view kRecentFileName = "Quillora.recent";

// The list file beside the settings file `settingsFile`.
std::string recentFileBeside(const std::string& settingsFile);

// The paths of a list file's text: blank lines skipped, a CR before the LF
// dropped, repeats and paths past kRecentPlaylists left out.
std::vector<std::string> parseRecent(std::string_view text);
std::string recentText(const std::vector<std::string>& paths);

// `paths` with `chosen` at its front, once, and at most kRecentPlaylists
// long. A path with a line break cannot be kept and leaves the list as it is.
std::vector<std::string> withChosen(std::vector<std::string> paths, const std::string& chosen);

// The list in `file`; empty when it cannot be read.
std::vector<std::string> readRecent(FileAccess& files, const std::string& file);
// Replaces `file` with the list. Throws FileError.
void writeRecent(FileAccess& files, const std::string& file, const std::vector<std::string>& paths);

}  // namespace quillora
