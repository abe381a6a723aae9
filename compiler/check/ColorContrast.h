// How readable the page's colours are: the contrast ratio of the accessibility
// guidelines (WCAG 2), from 1:1 (the same colour) to 21:1 (black on white).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/PageSettings.h"

namespace quillora {

// Normal text needs at least this ratio to its background.
inline constexpr double kReadableContrast = 4.5;

// The red, green and blue of a "#RRGGBB" colour (either letter case), each
// 0..255; nothing for any other text.
std::optional<std::array<int, 3>> rgbOf(std::string_view color);

// The contrast ratio of two "#RRGGBB" colours; nothing when either is not
// written so (a placeholder, a hand-edited settings text).
std::optional<double> contrastRatio(std::string_view first, std::string_view second);

// A pair of the page's colours where text stands on a background.
struct ColorPair {
  std::string_view name;  // "text on background", ...
  std::string PageSettings::*text;
  std::string PageSettings::*background;
};

// Text on background, text on table cells, highlight text on highlight cells.
inline constexpr ColorPair kColorPairs[] = {
    {"text on background", &PageSettings::textColor, &PageSettings::bgColor},
    {"text on table cells", &PageSettings::textColor, &PageSettings::tableColor},
    {"highlight text on highlight cells", &PageSettings::hltextColor, &PageSettings::hlColor},
};

struct HardToRead {
  std::string_view pair;  // ColorPair::name
  double ratio;
  bool operator==(const HardToRead&) const = default;
};

// The pairs of `settings` whose contrast is below kReadableContrast, in
// kColorPairs' order. Pairs with a colour that is no "#RRGGBB" are left out.
std::vector<HardToRead> hardToReadPairs(const PageSettings& settings);

// A ratio as people write it: one decimal, "1.6:1"; two where one would
// round a ratio below kReadableContrast up to it ("4.49:1").
std::string ratioText(double ratio);

}  // namespace quillora
