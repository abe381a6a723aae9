// Where the tag cache lives: beside the settings file of a portable copy (or
// a build tree), else in the user's cache folder,
// $XDG_CACHE_HOME/quillora/tags.sqlite (~/.cache/quillora/tags.sqlite).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "compiler/tags/TagReader.h"
#include "platform/Platform.h"

namespace quillora {

inline constexpr std::string_view kPortableTagCacheName = "Quillora-tags.sqlite";
inline constexpr std::string_view kUserTagCacheName = "tags.sqlite";

// The cache file for this machine's layout; empty when no home folder is
// known for a system-wide install.
std::string tagCachePath(Platform& platform);

// Whether the tags read are kept between runs (brisko --no-cache: not).
enum class TagCacheUse { Kept, Off };

// The tag reader of a program's run: this machine's files, and the cache of
// tagCachePath unless `use` is Off.
std::unique_ptr<TagReader> makeTagReader(Platform& platform, TagCacheUse use);

}  // namespace quillora
