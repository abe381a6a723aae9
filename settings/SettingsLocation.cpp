/*
 * Works out the settings file's paths: beside the programs, or in the user's configuration folder
 * built from XDG_CONFIG_HOME or the home folder. settingsFileFor chooses between the two.
 * prepareSettingsFolder creates folders only when the path being written is that user path.
 */
#include "settings/SettingsLocation.h"

#include "platform/PathText.h"

namespace quillora {

std::string settingsPath(std::string_view programFolder) {
  std::string path(programFolder);
  // "/opt/q" gives "/opt/q/Quillora.cfg"; an empty folder gives "/Quillora.cfg".
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.append(kSettingsFileName);
  return path;
}

namespace {

std::string withoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string userSettingsPath(Platform& platform) {
  // The XDG base directory rules: an unset, empty or relative value counts as unset.
  std::string base = platform.environment("XDG_CONFIG_HOME");
  if (base.empty() || base.front() != '/') {
    const std::string home = platform.homeFolder();
    if (home.empty()) return {};
    base = withoutTrailingSlashes(home);
    // A home of "/" stays "/", giving "/.config" with no doubled slash.
    if (base.back() != '/') base.push_back('/');
    base.append(".config");
  }
  // An XDG value of "/x//" gives "/x/quillora/Quillora.cfg".
  base = withoutTrailingSlashes(std::move(base));
  if (base.back() != '/') base.push_back('/');
  return settingsPath(base + "quillora");
}

std::string settingsFileFor(Platform& platform) {
  const std::string folder = platform.programFolder();
  const std::string beside = settingsPath(folder);
  // An existing file beside the programs wins even in a read-only folder. With no usable user
  // path, the path beside the programs is returned anyway.
  if (platform.fileExists(beside) || platform.folderWritable(folder)) return beside;
  const std::string user = userSettingsPath(platform);
  return user.empty() ? beside : user;
}

void prepareSettingsFolder(Platform& platform, const std::string& path) {
  const std::string user = userSettingsPath(platform);
  // The test is exact string equality, so the same file reached by another spelling makes no
  // folders.
  if (!user.empty() && path == user) platform.createFolders(folderOf(path));
}

}  // namespace quillora
