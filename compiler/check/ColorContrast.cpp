/*
 * Judges the page's colour pairs by WCAG 2 contrast: rgbOf parses each "#RRGGBB" text,
 * contrastRatio compares their luminances, hardToReadPairs tests every pair of kColorPairs, and
 * ratioText writes a ratio for a message.
 */
#include "compiler/check/ColorContrast.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace quillora {

std::optional<std::array<int, 3>> rgbOf(std::string_view color) {
  if (color.size() != 7 || color.front() != '#') return std::nullopt;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::array<int, 3> rgb{};
  for (std::size_t i = 0; i < 3; ++i) {
    // Channel i takes the two hex digits at positions 1+2i and 2+2i; e.g. "#FF8000" gives 255,
    // 128, 0.
    const int high = digit(color[1 + 2 * i]);
    const int low = digit(color[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    rgb[i] = high * 16 + low;
  }
  return rgb;
}

namespace {

// Relative luminance of an sRGB colour.
double luminance(const std::array<int, 3>& rgb) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

}  // namespace

std::optional<double> contrastRatio(std::string_view first, std::string_view second) {
  const auto a = rgbOf(first);
  const auto b = rgbOf(second);
  if (!a || !b) return std::nullopt;
  const double la = luminance(*a);
  const double lb = luminance(*b);
  // The brighter colour goes on top, so the order of the arguments does not matter and the ratio
  // is never below 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<HardToRead> hardToReadPairs(const PageSettings& settings) {
  std::vector<HardToRead> found;
  for (const ColorPair& pair : kColorPairs) {
    const auto ratio = contrastRatio(settings.*pair.text, settings.*pair.background);
    // A pair with a colour that does not parse gives no ratio and is skipped rather than reported.
    if (ratio && *ratio < kReadableContrast) found.push_back({pair.name, *ratio});
  }
  return found;
}

std::string ratioText(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f:1", ratio);
  // A ratio just short of the threshold must not read as reaching it.
  if (ratio < kReadableContrast && std::round(ratio * 10) / 10 >= kReadableContrast) {
    std::snprintf(text, sizeof text, "%.2f:1", std::floor(ratio * 100) / 100);
  }
  return text;
}

}  // namespace quillora
