#include "compiler/tags/TagCacheLocation.h"

#include "platform/PathText.h"
#include "settings/SettingsLocation.h"

namespace quillora {

std::string tagCachePath(Platform& platform) {
  const std::string settings = settingsFileFor(platform);
  const std::string user = userSettingsPath(platform);
  if (user.empty() || settings != user) return beside(settings, kPortableTagCacheName);
  // The XDG base directory rules: an unset, empty or relative value counts as unset.
  std::string base = platform.environment("XDG_CACHE_HOME");
  if (base.empty() || base.front() != '/') {
    base = platform.homeFolder();
    if (base.empty()) return {};
    if (base.back() != '/') base.push_back('/');
    base.append(".cache");
  }
  if (base.back() != '/') base.push_back('/');
  return base + "quillora/" + std::string(kUserTagCacheName);
}

std::unique_ptr<TagReader> makeTagReader(Platform& platform, TagCacheUse use) {
  std::string cache;
  if (use == TagCacheUse::Kept) {
    try {
      cache = tagCachePath(platform);
    } catch (const std::exception&) {
      // The program's folder cannot be told: no cache, the files are read.
    }
  }
  return std::make_unique<TagReader>(systemMediaFiles(), cache);
}

}  // namespace quillora
