#include "frontend/ColorNumbers.h"

namespace quillora {

PaletteColor paletteColorFor(int systemIndex) {
  using G = QPalette::ColorGroup;
  using R = QPalette::ColorRole;
  // The classic system colour indices and their nearest palette roles.
  switch (systemIndex) {
    case 0:  // scroll bar track
      return {G::Active, R::Mid};
    case 1:  // desktop
      return {G::Active, R::Dark};
    case 2:   // active title bar
    case 13:  // selected item
    case 27:  // gradient of the active title bar
    case 29:  // highlighted menu item
      return {G::Active, R::Highlight};
    case 3:   // inactive title bar
    case 28:  // gradient of the inactive title bar
      return {G::Inactive, R::Highlight};
    case 4:   // menu
    case 30:  // menu bar
      return {G::Active, R::Window};
    case 5:  // window background
      return {G::Active, R::Base};
    case 6:  // window frame
      return {G::Active, R::Shadow};
    case 7:  // menu text
      return {G::Active, R::WindowText};
    case 8:  // window text
      return {G::Active, R::Text};
    case 9:   // active title text
    case 14:  // selected item text
      return {G::Active, R::HighlightedText};
    case 10:  // active border
    case 11:  // inactive border
    case 15:  // button face
      return {G::Active, R::Button};
    case 12:  // application workspace
    case 16:  // button shadow
      return {G::Active, R::Dark};
    case 17:  // grey (disabled) text
      return {G::Disabled, R::Text};
    case 18:  // button text
      return {G::Active, R::ButtonText};
    case 19:  // inactive title text
      return {G::Inactive, R::HighlightedText};
    case 20:  // button highlight
      return {G::Active, R::Light};
    case 21:  // dark 3D shadow
      return {G::Active, R::Shadow};
    case 22:  // light 3D edge
      return {G::Active, R::Midlight};
    case 23:  // tooltip text
      return {G::Active, R::ToolTipText};
    case 24:  // tooltip background
      return {G::Active, R::ToolTipBase};
    case 26:  // hot-tracked item (links)
      return {G::Active, R::Link};
    default:  // unknown index: a plain face colour
      return {G::Active, R::Button};
  }
}

QColor colorForNumber(std::int32_t number, const QPalette& palette) {
  const auto bits = static_cast<std::uint32_t>(number);
  if (isSystemColor(number)) {
    const PaletteColor nearest = paletteColorFor(static_cast<int>(bits & 0xFF));
    return palette.color(nearest.group, nearest.role);
  }
  return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                static_cast<int>((bits >> 16) & 0xFF));
}

std::int32_t numberForColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<std::int32_t>(rgb.red() + 256 * rgb.green() + 65536 * rgb.blue());
}

}  // namespace quillora
