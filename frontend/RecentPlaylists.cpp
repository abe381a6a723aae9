/*
 * Keeps the recent-playlist list as plain text: parseRecent and recentText convert between the
 * file's lines and a vector of paths, withChosen moves a newly chosen path to the front, and
 * readRecent and writeRecent pass the text through the program's FileAccess. A read that throws
 * FileError gives an empty list, while a write lets its FileError through.
 */
#include "frontend/RecentPlaylists.h"

#include <algorithm>

namespace quillora {

std::string recentFileBeside(const std::string& settingsFile) {
  // Only '/' separates folders: "/opt/app/settings.ini" gives "/opt/app/Quillora.recent", and a
  // name with no slash gives the bare file name.
  const std::size_t slash = settingsFile.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : settingsFile.substr(0, slash + 1);
  return folder + std::string(kRecentFileName);
}

std::vector<std::string> parseRecent(std::string_view text) {
  std::vector<std::string> paths;
  while (!text.empty() && paths.size() < kRecentPlaylists) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without LF is taken whole and ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Repeats are compared after the CR is dropped, so "a\r\n" and "a\n" count as one path.
    if (line.empty() || std::ranges::find(paths, line) != paths.end()) continue;
    paths.emplace_back(line);
  }
  return paths;
}

std::string recentText(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += path + "\n";
  return text;
}

std::vector<std::string> withChosen(std::vector<std::string> paths, const std::string& chosen) {
  // A CR or LF in the path would split it into two lines when written.
  if (chosen.empty() || chosen.find_first_of("\r\n") != std::string::npos) return paths;
  // Erasing first keeps the path once: ["b", "a"] with "a" chosen gives ["a", "b"].
  std::erase(paths, chosen);
  paths.insert(paths.begin(), chosen);
  if (paths.size() > kRecentPlaylists) paths.resize(kRecentPlaylists);
  return paths;
}

std::vector<std::string> readRecent(FileAccess& files, const std::string& file) {
  try {
    const std::unique_ptr<ByteSource> source = files.openForReading(file);
    std::string text;
    char block[4096];
    // A list of ten paths is small; anything far larger is no list of ours.
    while (text.size() < 64 * 1024) {
      const std::size_t count = source->read(block, sizeof block);
      if (count == 0) break;
      text.append(block, count);
    }
    return parseRecent(text);
  } catch (const FileError&) {
    return {};
  }
}

void writeRecent(FileAccess& files, const std::string& file,
                 const std::vector<std::string>& paths) {
  const std::unique_ptr<ByteSink> sink =
      files.openForReplacing(file, Durability::Normal, {.namedBy = NamedBy::Program});
  sink->write(recentText(paths));
  sink->commit();
}

}  // namespace quillora
