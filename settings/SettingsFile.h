// The settings file "Quillora.cfg": fifteen lines, each a four-character key
// followed at once by its value. quillora writes it; both programs read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/PageSettings.h"
#include "platform/Platform.h"

namespace quillora {

inline constexpr std::string_view kSettingsFileName = "Quillora.cfg";

// The system colour reference of button faces (0x8000000F as a signed
// 32-bit number): what a swatch holds before a colour is chosen.
inline constexpr std::int32_t kButtonFaceColor = -2147483633;

// Everything the settings file can hold.
struct SettingsValues {
  std::string listPath;
  std::string savePath;
  std::string bgColor{kBackgroundPlaceholder};
  std::string textColor{kTextPlaceholder};
  std::string tableColor{kTablePlaceholder};
  std::string hlColor{kHighlightPlaceholder};
  std::string hltextColor{kHighlightTextPlaceholder};
  // Swatch colour numbers rgb1..rgb5: background, text, table, highlight,
  // highlight text.
  std::array<std::int32_t, 5> swatches{kButtonFaceColor, kButtonFaceColor, kButtonFaceColor,
                                       kButtonFaceColor, kButtonFaceColor};
  AlignmentChoices alignment{false, true, false};

  PageSettings pageSettings() const;
  bool operator==(const SettingsValues&) const = default;
};

// Program folder, "/" unless the folder already ends in one, file name.
std::string settingsPath(std::string_view programFolder);

// The settings file both programs use on this machine: "Quillora.cfg" in the
// program folder when that folder holds one or may be written (a portable
// copy, a build tree); else, for a copy installed in a system folder, the one
// in the user's folder (userSettingsPath).
std::string settingsFileFor(Platform& platform);

// $XDG_CONFIG_HOME/quillora/Quillora.cfg, or ~/.config/quillora/Quillora.cfg
// when XDG_CONFIG_HOME is unset, empty or relative. Empty when no home folder
// is known either.
std::string userSettingsPath(Platform& platform);

// The fifteen lines, each ended by CR LF, in the order the file keeps them.
std::string settingsText(const SettingsValues& values);

// Replaces the file at `path` as a whole. When `path` is the user's settings
// file (userSettingsPath), its folder and the missing folders above it are
// made first (mode 0700); any other folder must exist. Throws FileError; the
// earlier file stays intact when writing fails.
void writeSettings(Platform& platform, const std::string& path, const SettingsValues& values);

enum class SettingsReadStatus {
  Complete,      // every line was read
  CannotOpen,    // the file is missing or cannot be opened
  ReadFailed,    // reading failed part-way
  Empty,         // the file holds no line
  ShortLine,     // a line of fewer than four characters
  BadSwatch,     // a swatch value that is no signed 32-bit number
  BadAlignment,  // an alignment value that is no Boolean
};

struct SettingsReadResult {
  SettingsReadStatus status = SettingsReadStatus::Complete;
  std::uint64_t lineNumber = 0;  // the line that stopped the reading, if any
  std::string message;           // what stopped it, for people

  bool complete() const { return status == SettingsReadStatus::Complete; }
};

// quillora applies the swatch lines; brisko skips them.
enum class SwatchLines { Apply, Skip };

// Applies the file's lines one by one over `values`. Reading stops at the
// first bad line; the lines before it stay applied.
SettingsReadResult readSettings(Platform& platform, const std::string& path, SettingsValues& values,
                                SwatchLines swatchLines);
SettingsReadResult readSettings(ByteSource& source, SettingsValues& values,
                                SwatchLines swatchLines);

// Value conversions of the file's Boolean and colour-number lines.
bool parseSettingsBoolean(std::string_view text, bool& value);
bool parseColorNumber(std::string_view text, std::int32_t& value);

}  // namespace quillora
