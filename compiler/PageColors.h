// The five colours of a page, one row each, with everything that names or
// places them: the settings record's field, the caption a colour holds until
// it is chosen, its settings file lines, the modern style sheet's property,
// brisko's option and default, and the message of a colour never chosen.
//
// The rows stand in the window's order (background, text, table, highlight,
// highlight text), which the window's rows, the settings file, quillora's
// swatches and brisko's options keep. The page has an order of its own
// (background, text, highlight, highlight text, table): the colours are
// checked and written into the style sheet in it, as kColorsInPageOrder
// lists them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "compiler/PageSettings.h"

namespace quillora {

struct PageColor {
  std::string PageSettings::*field;
  // What the colour holds until it is chosen; a page is not made with it.
  std::string_view placeholder;
  std::string_view settingsKey;    // its line in the settings file
  std::string_view swatchKey;      // the line of quillora's colour number for it
  std::string_view styleProperty;  // the modern style sheet's custom property
  std::string_view option;         // brisko's option
  std::string_view optionHelp;     // what brisko's --help says of the option
  // brisko's colour when neither the settings file nor an option gives one,
  // and how its --help names the colour beside it.
  std::string_view fallback;
  std::string_view fallbackName;
  std::string_view missingMessage;  // the message of a colour never chosen
  std::size_t pagePlace;            // its place in the page's order
};

inline constexpr std::array<PageColor, 5> kPageColors{{
    {.field = &PageSettings::bgColor,
     .placeholder = "Background",
     .settingsKey = "back",
     .swatchKey = "rgb1",
     .styleProperty = "--bg",
     .option = "--background",
     .optionHelp = "Page background colour",
     .fallback = "#FFFFFF",
     .fallbackName = "background",
     .missingMessage = "Please enter a Background color!",
     .pagePlace = 0},
    {.field = &PageSettings::textColor,
     .placeholder = "Text",
     .settingsKey = "text",
     .swatchKey = "rgb2",
     .styleProperty = "--text",
     .option = "--text",
     .optionHelp = "Text colour",
     .fallback = "#1A1A1A",
     .fallbackName = "text",
     .missingMessage = "Please enter a Text color!",
     .pagePlace = 1},
    {.field = &PageSettings::tableColor,
     .placeholder = "Table BG",
     .settingsKey = "tabl",
     .swatchKey = "rgb3",
     .styleProperty = "--cell",
     .option = "--table",
     .optionHelp = "Table cell colour",
     .fallback = "#F2F2F2",
     .fallbackName = "table",
     .missingMessage = "Please enter a Table color!",
     .pagePlace = 4},
    {.field = &PageSettings::hlColor,
     .placeholder = "Highlight BG",
     .settingsKey = "high",
     .swatchKey = "rgb4",
     .styleProperty = "--hl",
     .option = "--highlight",
     .optionHelp = "Highlight cell colour",
     .fallback = "#1F4E79",
     .fallbackName = "highlight",
     .missingMessage = "Please enter a Highlight color!",
     .pagePlace = 2},
    {.field = &PageSettings::hltextColor,
     .placeholder = "Highlight Text",
     .settingsKey = "hlte",
     .swatchKey = "rgb5",
     .styleProperty = "--hltext",
     .option = "--highlight-text",
     .optionHelp = "Highlight text colour",
     .fallback = "#FFFFFF",
     .fallbackName = "highlight text",
     .missingMessage = "Please enter a Highlight Text color!",
     .pagePlace = 3},
}};

static_assert(
    [] {
      std::array<bool, kPageColors.size()> taken{};
      for (const PageColor& color : kPageColors) {
        if (color.pagePlace >= taken.size() || taken[color.pagePlace]) return false;
        taken[color.pagePlace] = true;
      }
      return true;
    }(),
    "each colour takes its own place in the page's order");

namespace detail {
constexpr std::array<const PageColor*, kPageColors.size()> colorsInPageOrder() {
  std::array<const PageColor*, kPageColors.size()> ordered{};
  for (const PageColor& color : kPageColors) ordered[color.pagePlace] = &color;
  return ordered;
}
}  // namespace detail

// The rows in the page's order.
inline constexpr std::array<const PageColor*, kPageColors.size()> kColorsInPageOrder =
    detail::colorsInPageOrder();

// The row of kPageColors of the colour that `field` holds.
constexpr std::size_t rowOf(std::string PageSettings::*field) {
  std::size_t row = 0;
  while (row < kPageColors.size() && kPageColors[row].field != field) ++row;
  return row;
}

}  // namespace quillora
