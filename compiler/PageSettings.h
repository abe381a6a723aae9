// The record that one compile run works from, and the colour notation.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillora {

// The look of the page: the classic page of font and center tags, or the
// modern one (a style sheet, totals, a phone-sized layout).
enum class PageStyle { Classic, Modern };

// The styles by the names the settings file and brisko's options use.
inline constexpr std::array<std::string_view, 2> kPageStyleNames{"classic", "modern"};

struct PageSettings {
  // Every colour at its placeholder (PageColors.h): none chosen yet.
  PageSettings();

  std::string listPath;
  std::string savePath;
  std::string bgColor;
  std::string textColor;
  std::string hlColor;
  std::string hltextColor;
  std::string tableColor;
  std::string tableAlign{"center"};
  PageStyle style = PageStyle::Classic;
  bool startTimes = false;  // a column of each track's start (modern page)
  bool tags = false;        // titles and lengths from the music files' tags
  bool links = false;       // titles linked to their media, and a player (modern page)

  bool operator==(const PageSettings&) const = default;
};

// The table alignments the programs offer, in their fixed order.
inline constexpr std::array<std::string_view, 3> kTableAlignments{"left", "center", "right"};

// The three alignment choices "Left", "Center", "Right" in their fixed order.
using AlignmentChoices = std::array<bool, 3>;

// "left", "center" or "right" for the first choice that is set, else empty.
std::string tableAlignFor(const AlignmentChoices& choices);

// Turns a colour number written in decimal (red in the low byte) into six
// upper-case hexadecimal digits in red, green, blue order, without the "#".
std::string colorToHex(std::string_view decimal);

}  // namespace quillora
