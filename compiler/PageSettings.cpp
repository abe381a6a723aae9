#include "compiler/PageSettings.h"

#include <cstdint>

#include "compiler/PageColors.h"

namespace quillora {

PageSettings::PageSettings() {
  for (const PageColor& color : kPageColors) this->*color.field = color.placeholder;
}

std::string tableAlignFor(const AlignmentChoices& choices) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i]) return std::string(kTableAlignments[i]);
  }
  return {};
}

std::string colorToHex(std::string_view decimal) {
  // The pickers hand over plain decimal digits. Anything else is read as far
  // as it is digits; the number wraps at 64 bits rather than overflowing.
  std::uint64_t value = 0;
  bool negative = !decimal.empty() && decimal.front() == '-';
  if (negative) decimal.remove_prefix(1);
  for (char c : decimal) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // A negative colour number is a 32-bit value with its top bit set.
  if (negative) value = static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(value));

  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  do {
    hex.insert(hex.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (hex.size() < 6) hex.insert(0, 6 - hex.size(), '0');
  // Characters 5-6, 3-4, 1-2: the low byte (red) comes first.
  return hex.substr(4, 2) + hex.substr(2, 2) + hex.substr(0, 2);
}

}  // namespace quillora
