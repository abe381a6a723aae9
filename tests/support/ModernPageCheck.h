// An independent check of a modern page, for tests and fuzz targets. The
// page must be the fixed lines of the modern markup with, in their places:
// the settings' colours (each one a plain #hex or letters-only colour, so it
// cannot leave its declaration), the playlist's name as text without markup,
// the caption and description that the rows add up to, and rows of four or
// five cells whose texts hold no markup and are valid UTF-8 without control
// characters, in table bodies of 100 rows. Start times must be the sums of
// the lengths above them. With links, a title may link to a relative path or
// an http(s) address that holds nothing an attribute could be left by.
// Nothing from a playlist or a settings file can have added a tag, an
// attribute, a style rule or a line of script.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "ModernPageAssets.h"
#include "Version.h"
#include "compiler/PageSettings.h"
#include "compiler/pages/PageMarkup.h"
#include "support/PageCheck.h"

namespace quillora::check {

struct ModernRow {
  std::string title;  // unescaped
  std::string link;   // the title's link, unescaped; empty for none
  std::string length;
  std::string start;
};

struct ModernPageCheck {
  std::string error;  // empty when the page is well formed
  std::string name;   // the playlist's name, unescaped
  std::string caption;
  std::vector<ModernRow> rows;
  bool ok() const { return error.empty(); }
};

// Whether `text` is valid UTF-8 with no control character but tab and no
// noncharacter: what an HTML parser takes without complaint.
inline bool cleanUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    if (byte >= 0x80 && (byte < 0xC2 || byte > 0xF4)) return false;
    if (i + length > text.size()) return false;
    char32_t cp = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if ((cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp < 0xA0)) return false;
    if ((cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) return false;
    i += length;
  }
  return true;
}

// Whether `link` is an http(s) address or a relative path, with no byte that
// could end its attribute or start a tag, and no other scheme.
inline bool safeLink(std::string_view link) {
  if (link.empty()) return false;
  for (char c : link) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\') {
      return false;
    }
  }
  if (link.starts_with("http://") || link.starts_with("https://")) return true;
  const std::size_t colon = link.find(':');
  return link.front() != '/' && colon == std::string_view::npos;
}

// Seconds from a length cell's text; -1 for an empty one.
inline std::int64_t secondsOf(std::string_view text) {
  if (text.empty()) return -1;
  std::int64_t total = 0, part = 0;
  for (char c : text) {
    if (c == ':') {
      total = total * 60 + part;
      part = 0;
    } else {
      part = part * 10 + (c - '0');
    }
  }
  return total * 60 + part;
}

// The length text the markup states: m:ss below an hour, h:mm:ss from it.
inline std::string lengthOf(std::int64_t seconds) {
  auto two = [](std::int64_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  if (seconds < 3600) return std::to_string(seconds / 60) + ":" + two(seconds % 60);
  return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

inline std::string grouped(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// Checks `page` made in the modern style from `settings`.
inline ModernPageCheck checkModernPage(std::string_view page, const PageSettings& settings) {
  ModernPageCheck result;
  auto fail = [&result](std::string why) {
    result.error = std::move(why);
    return result;
  };
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < page.size();) {
    const std::size_t end = page.find("\r\n", start);
    if (end == std::string_view::npos) return fail("the last line has no CR LF");
    lines.push_back(page.substr(start, end - start));
    if (lines.back().find_first_of("\r\n") != std::string_view::npos) {
      return fail("a CR or LF inside line " + std::to_string(lines.size()));
    }
    start = end + 2;
  }
  std::size_t at = 0;
  auto next = [&]() -> std::string_view { return at < lines.size() ? lines[at++] : "<end>"; };
  auto expect = [&](std::string_view line) {
    const std::string_view got = next();
    if (got == line) return true;
    result.error = "line " + std::to_string(at) + ": expected \"" + std::string(line) +
                   "\", found \"" + std::string(got.substr(0, 200)) + "\"";
    return false;
  };
  auto expectLines = [&](std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      if (!expect(text.substr(start, end - start))) return false;
      start = end + 1;
    }
    return true;
  };
  // Text between a fixed start and end, unescaped; false when it holds markup.
  auto textBetween = [&](std::string_view line, std::string_view before, std::string_view after,
                         std::string& text) {
    if (line.size() < before.size() + after.size() || !line.starts_with(before) ||
        !line.ends_with(after)) {
      return false;
    }
    const std::string_view middle =
        line.substr(before.size(), line.size() - before.size() - after.size());
    return unescaped(middle, text) && cleanUtf8(text);
  };

  if (!expectLines("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n")) {
    return result;
  }
  if (!textBetween(next(), "<title>", "</title>", result.name)) return fail("the <title> line");
  const std::string_view description = next();
  if (!expectLines("<link rel=\"icon\" href=\"data:,\">\n<style>\n")) return result;
  const std::string_view root = next();
  if (!expectLines(kModernPageStyle)) return result;
  if (!expectLines(
          "</style>\n<noscript><style>.filter,.player{display:none}th::after{visibility:hidden}</"
          "style></noscript>\n"
          "</head>\n<body>\n<main>\n")) {
    return result;
  }
  std::string heading;
  if (!textBetween(next(), "<h1>", "</h1>", heading) || heading != result.name) {
    return fail("the <h1> line is not the playlist's name");
  }
  if (!expect("<div class=\"filter\"><label>Filter titles <input type=\"search\"></label>"
              "<div role=\"status\"></div></div>")) {
    return result;
  }
  if (settings.links &&
      !expect("<div class=\"player\" role=\"group\" aria-label=\"Player\">"
              "<button type=\"button\">Previous</button><button type=\"button\">Play</button>"
              "<button type=\"button\">Next</button><div role=\"status\"></div>"
              "<audio preload=\"none\"></audio></div>")) {
    return result;
  }
  if (!expect("<table>")) return result;
  const std::string_view captionLine = next();
  if (!expectLines("<thead>\n")) return result;
  const bool starts = settings.startTimes;
  if (!expect(std::string("<tr><th scope=\"col\" aria-label=\"Track\">#</th>"
                          "<th scope=\"col\">Title</th>"
                          "<th scope=\"col\">Length</th>") +
              (starts ? "<th scope=\"col\">Start</th></tr>" : "</tr>"))) {
    return result;
  }
  if (!expect("</thead>")) return result;
  // A table without rows has no body.
  const bool hasBody = at < lines.size() && lines[at] == "<tbody>";
  if (hasBody) ++at;

  // The rows, and what they add up to.
  std::uint64_t unknown = 0;
  // Sums stop just past the largest int64, which is all they need to tell.
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  auto add = [](std::uint64_t sum, std::int64_t seconds) {
    return std::min(sum + static_cast<std::uint64_t>(seconds), kMax + 1);
  };
  std::uint64_t sum = 0, start = 0;
  std::int64_t longest = 0;
  bool startKnown = true;
  for (std::string_view line = hasBody ? next() : "</tbody>";; line = next()) {
    const std::string where = "row line " + std::to_string(at) + ": ";
    // A new table body after every 100 rows, and only there.
    if (line == "</tbody>") {
      const bool full = !result.rows.empty() && result.rows.size() % 100 == 0;
      if (!full || at >= lines.size() || lines[at] != "<tbody>") break;
      ++at;
      line = next();
    } else if (!result.rows.empty() && result.rows.size() % 100 == 0) {
      return fail(where + "no new table body after 100 rows");
    }
    const std::string number = "<tr><td>" + std::to_string(result.rows.size() + 1) + "</td><td>";
    if (!line.starts_with(number) || !line.ends_with("</td></tr>")) {
      return fail(where + "not a row of track " + std::to_string(result.rows.size() + 1));
    }
    std::string_view cells = line.substr(number.size(), line.size() - number.size() - 10);
    std::vector<std::string_view> parts;
    for (std::size_t cut; (cut = cells.find("</td><td>")) != std::string_view::npos;) {
      parts.push_back(cells.substr(0, cut));
      cells.remove_prefix(cut + 9);
    }
    parts.push_back(cells);
    if (parts.size() != (starts ? 3u : 2u)) return fail(where + "the wrong number of cells");
    ModernRow row;
    std::string_view title = parts[0];
    if (settings.links && title.starts_with("<a href=\"") && title.ends_with("</a>")) {
      const std::size_t end = title.find("\">");
      if (end == std::string_view::npos || !unescaped(title.substr(9, end - 9), row.link) ||
          !safeLink(row.link)) {
        return fail(where + "the title's link");
      }
      title = title.substr(end + 2, title.size() - end - 6);
    }
    if (!unescaped(title, row.title) || !cleanUtf8(row.title)) {
      return fail(where + "markup or unclean text in the title");
    }
    row.length = std::string(parts[1]);
    if (!wellFormedLength(row.length) ||
        (!row.length.empty() && row.length != lengthOf(secondsOf(row.length)))) {
      return fail(where + "the length \"" + row.length + "\"");
    }
    const std::int64_t seconds = secondsOf(row.length);
    if (starts) {
      row.start = std::string(parts[2]);
      const std::string expected = startKnown ? lengthOf(static_cast<std::int64_t>(start)) : "";
      if (row.start != expected) {
        return fail(where + "start \"" + row.start + "\", the lengths above give \"" + expected +
                    "\"");
      }
      if (seconds < 0) startKnown = false;
      if (seconds >= 0) start = add(start, seconds);
      if (start > kMax) startKnown = false;
    }
    if (seconds < 0) {
      ++unknown;
    } else {
      sum = add(sum, seconds);
      longest = std::max(longest, seconds);
    }
    result.rows.push_back(std::move(row));
    if (at >= lines.size()) return fail("the page ends inside its rows");
  }

  if (hasBody && result.rows.empty()) return fail("an empty table body");
  // The totals the rows give, in the caption and the description.
  const std::uint64_t tracks = result.rows.size();
  const bool saturated = sum > kMax;
  const auto known = static_cast<std::int64_t>(saturated ? kMax : sum);
  std::string totals = grouped(tracks) + (tracks == 1 ? " track" : " tracks") + ", total length " +
                       (unknown != 0 || saturated ? "at least " : "") + lengthOf(known);
  if (unknown != 0) {
    totals += " (" + grouped(unknown) + (unknown == 1 ? " length" : " lengths") + " unknown)";
  }
  result.caption = totals;
  if (captionLine != "<caption>" + escaped(totals) + "</caption>") {
    return fail("the caption \"" + std::string(captionLine) + "\", the rows give \"" + totals +
                "\"");
  }
  if (description != "<meta name=\"description\" content=\"" + escaped(result.name) + ": " +
                         escaped(totals) + ".\">") {
    return fail("the description line \"" + std::string(description.substr(0, 200)) + "\"");
  }

  // The custom properties: the colours as chosen, each a plain value.
  auto plainColor = [](std::string_view color) {
    if (color.starts_with('#')) {
      const std::size_t n = color.size() - 1;
      return (n == 3 || n == 4 || n == 6 || n == 8) &&
             color.substr(1).find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
    }
    return !color.empty() && color.find_first_not_of(
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                 "abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
  };
  for (const std::string* color : {&settings.bgColor, &settings.textColor, &settings.hlColor,
                                   &settings.hltextColor, &settings.tableColor}) {
    if (!plainColor(*color)) return fail("a page was made with the colour \"" + *color + "\"");
  }
  // A digit counts whole, a colon half; half a digit to spare. A head is
  // its letters and two digits for its arrow.
  auto width = [](const std::string& longestText) {
    const std::size_t colons = std::count(longestText.begin(), longestText.end(), ':');
    const std::size_t halves = 2 * (longestText.size() - colons) + colons;
    return (halves + 2) / 2;
  };
  auto ch = [](std::size_t digits) { return digits ? std::to_string(digits) + "ch" : "0"; };
  const std::size_t lengths = width(lengthOf(longest));
  const std::size_t startsWidth = starts ? width(lengthOf(known)) : 0;
  const std::string_view align = settings.tableAlign;
  const std::string expectedRoot =
      ":root{--bg:" + settings.bgColor + ";--text:" + settings.textColor +
      ";--hl:" + settings.hlColor + ";--hltext:" + settings.hltextColor +
      ";--cell:" + settings.tableColor + ";--track:" + ch(width(std::to_string(tracks))) +
      ";--length:" + ch(std::max<std::size_t>(lengths, 8)) +
      ";--start:" + ch(starts ? std::max<std::size_t>(startsWidth, 7) : 0) +
      ";--narrow:" + ch(lengths) + ";" +
      (align == "left"    ? "--left:0;--right:auto}"
       : align == "right" ? "--left:auto;--right:0}"
                          : "--left:auto;--right:auto}");
  if (root != expectedRoot)
    return fail("the style sheet's first line \"" + std::string(root) + "\"");

  if (!expectLines("</table>\n</main>\n<footer>\n")) return result;
  if (!expect("<p>This page was made with <a href=\"" + std::string(creditLink) + "\">Quillora " +
              std::string(kVersion) + "</a></p>")) {
    return result;
  }
  if (!expectLines("</footer>\n<script>\n")) return result;
  if (!expectLines(kModernPageScript)) return result;
  if (!expectLines("</script>\n</body>\n</html>\n")) return result;
  if (at != lines.size()) return fail("lines after </html>");
  return result;
}

}  // namespace quillora::check
