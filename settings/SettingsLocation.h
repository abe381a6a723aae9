// Where the settings file "Quillora.cfg" lives: beside the programs for a
// portable copy or a build tree, in the user's configuration folder for a
// copy installed in a system folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace quillora {

inline constexpr std::string_view kSettingsFileName = "Quillora.cfg";

// Program folder, "/" unless the folder already ends in one, file name.
std::string settingsPath(std::string_view programFolder);

// The settings file both programs use on this machine: "Quillora.cfg" in the
// program folder when that folder holds one or may be written; else the one
// in the user's folder (userSettingsPath).
std::string settingsFileFor(Platform& platform);

// $XDG_CONFIG_HOME/quillora/Quillora.cfg, or ~/.config/quillora/Quillora.cfg
// when XDG_CONFIG_HOME is unset, empty or relative. Empty when no home folder
// is known either.
std::string userSettingsPath(Platform& platform);

// Makes the folder of `path` (and the missing folders above it, mode 0700)
// when `path` is the user's settings file, which may not exist before the
// first save; any other folder must exist. Throws FileError.
void prepareSettingsFolder(Platform& platform, const std::string& path);

}  // namespace quillora
