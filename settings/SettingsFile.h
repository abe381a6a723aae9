// The settings file "Quillora.cfg": fifteen lines, each a four-character key
// followed at once by its value, and lines for the page style and start
// times when they differ from the defaults. quillora writes it; both
// programs read it. Every key is declared once, in kSettingsKeys, which
// drives both.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/PageColors.h"
#include "compiler/PageSettings.h"
#include "platform/FileAccess.h"
#include "platform/Platform.h"

namespace quillora {

// The system colour reference of button faces (0x8000000F as a signed
// 32-bit number): what a swatch holds before a colour is chosen.
inline constexpr std::int32_t kButtonFaceColor = -2147483633;

// Everything the settings file can hold: the page's settings and the colour
// numbers of quillora's five swatches.
struct SettingsValues {
  PageSettings page;
  // One per row of kPageColors, in its order.
  std::array<std::int32_t, kPageColors.size()> swatches{
      kButtonFaceColor, kButtonFaceColor, kButtonFaceColor, kButtonFaceColor, kButtonFaceColor};

  bool operator==(const SettingsValues&) const = default;
};

// One line of the file: its key and what its value stands for.
struct SettingsKey {
  enum class Kind {
    Text,       // a text of the page's settings, taken as it stands
    Swatch,     // a swatch's colour number (signed 32-bit decimal)
    Alignment,  // whether the table alignment `index` is chosen (True/False)
    Style,      // the page style, by its name in kPageStyleNames
    Flag,       // a choice of the page's settings (True/False)
  };
  std::string_view key;
  Kind kind;
  std::string PageSettings::*text = nullptr;  // Text
  std::size_t index = 0;                      // Swatch: kPageColors; Alignment: kTableAlignments
  bool PageSettings::*flag = nullptr;         // Flag
  // Written only when its value differs from a fresh PageSettings', so a
  // file of earlier choices stays as it was (and older readers skip it).
  bool onlyWhenChanged = false;
};

// The keys, in the order the file keeps them: the paths, each colour's text
// and then each colour's number (kPageColors), the alignments, the page style,
// start times and titles from the music files' tags.
inline constexpr std::array<std::string_view, 3> kAlignmentKeys{"ali0", "ali1", "ali2"};

namespace detail {
constexpr std::array<SettingsKey, 19> settingsKeys() {
  using Kind = SettingsKey::Kind;
  std::array<SettingsKey, 19> keys{};
  std::size_t n = 0;
  keys[n++] = {"list", Kind::Text, &PageSettings::listPath};
  keys[n++] = {"save", Kind::Text, &PageSettings::savePath};
  for (const PageColor& color : kPageColors) {
    keys[n++] = {color.settingsKey, Kind::Text, color.field};
  }
  for (std::size_t row = 0; row < kPageColors.size(); ++row) {
    keys[n++] = {kPageColors[row].swatchKey, Kind::Swatch, nullptr, row};
  }
  for (std::size_t i = 0; i < kAlignmentKeys.size(); ++i) {
    keys[n++] = {kAlignmentKeys[i], Kind::Alignment, nullptr, i};
  }
  keys[n++] = {"styl", Kind::Style, nullptr, 0, nullptr, true};
  keys[n++] = {"strt", Kind::Flag, nullptr, 0, &PageSettings::startTimes, true};
  keys[n++] = {"tags", Kind::Flag, nullptr, 0, &PageSettings::tags, true};
  keys[n++] = {"link", Kind::Flag, nullptr, 0, &PageSettings::links, true};
  return keys;
}
}  // namespace detail

inline constexpr std::array<SettingsKey, 19> kSettingsKeys = detail::settingsKeys();

// The file's lines, each ended by CR LF.
std::string settingsText(const SettingsValues& values);

// Replaces the file at `path` as a whole, making the user's settings folder
// first when `path` lies in it. Throws FileError; the earlier file stays
// intact when writing fails.
void writeSettings(Platform& platform, const std::string& path, const SettingsValues& values);

enum class SettingsReadStatus {
  Complete,      // every line was read
  CannotOpen,    // the file is missing or cannot be opened
  ReadFailed,    // reading failed part-way
  Empty,         // the file holds no line
  ShortLine,     // a line of fewer than four characters
  BadSwatch,     // a swatch value that is no signed 32-bit number
  BadAlignment,  // an alignment value that is no Boolean
  BadStyle,      // a page style that is none of kPageStyleNames
  BadFlag,       // a choice (strt, tags) that is no Boolean
};

struct SettingsReadResult {
  SettingsReadStatus status = SettingsReadStatus::Complete;
  std::uint64_t lineNumber = 0;  // the line that stopped the reading, if any
  std::string message;           // what stopped it, for people

  bool complete() const { return status == SettingsReadStatus::Complete; }
};

// quillora applies the swatch lines; brisko skips them.
enum class SwatchLines { Apply, Skip };

// Applies the file's lines one by one over `values`; a line whose key is not
// in kSettingsKeys is passed over. Reading stops at the first bad line; the
// lines before it stay applied.
SettingsReadResult readSettings(FileAccess& files, const std::string& path, SettingsValues& values,
                                SwatchLines swatchLines);
SettingsReadResult readSettings(ByteSource& source, SettingsValues& values,
                                SwatchLines swatchLines);

// Value conversions of the file's Boolean and colour-number lines.
bool parseSettingsBoolean(std::string_view text, bool& value);
bool parseColorNumber(std::string_view text, std::int32_t& value);

}  // namespace quillora
