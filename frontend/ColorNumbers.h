// Colour numbers as the swatches and the settings file hold them: an RGB
// number, red + 256 x green + 65536 x blue, or a system colour reference
// (top bit set, the system colour's index in the low byte), shown in the
// nearest colour of the palette.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace quillora {

// 0x80000012: the system colour of button text, a label's default text colour.
inline constexpr std::int32_t kButtonTextColor = -2147483630;

// A system colour reference with `index` (0x80000000 | index).
constexpr std::int32_t systemColor(int index) {
  return static_cast<std::int32_t>(0x80000000u | static_cast<std::uint32_t>(index & 0xFF));
}

constexpr bool isSystemColor(std::int32_t number) { return number < 0; }

// The palette colour that stands for a system colour index.
struct PaletteColor {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  bool operator==(const PaletteColor&) const = default;
};
PaletteColor paletteColorFor(int systemIndex);

// The colour to show for a colour number.
QColor colorForNumber(std::int32_t number, const QPalette& palette);

// The RGB number of a colour (alpha is dropped).
std::int32_t numberForColor(const QColor& color);

}  // namespace quillora
