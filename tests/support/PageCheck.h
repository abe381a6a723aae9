// An independent check of a page's structure, for tests and fuzz targets:
// every line must be one of the fixed lines of the page markup with the
// settings' texts HTML-escaped in their places, or a row line whose inserted
// text holds no markup (no < > " and every & starting an entity). So nothing
// from a playlist or a settings file can have added a tag or an attribute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Version.h"
#include "compiler/PageSettings.h"
#include "compiler/pages/PageMarkup.h"
#include "settings/SettingsFile.h"

namespace quillora::check {

// The five colours of the worked example, chosen as the main window stores
// them: background, text, highlight, highlight text, table.
inline PageSettings coloredSettings() {
  PageSettings settings;
  settings.bgColor = "#000000";
  settings.textColor = "#F0F0F0";
  settings.hlColor = "#000080";
  settings.hltextColor = "#FFFF00";
  settings.tableColor = "#C0C0C0";
  settings.tableAlign = "center";
  return settings;
}

// The same choice as the settings file keeps it, with the two paths.
inline SettingsValues coloredSettingsValues(std::string listPath, std::string savePath) {
  SettingsValues values;
  values.page = coloredSettings();
  values.page.listPath = std::move(listPath);
  values.page.savePath = std::move(savePath);
  return values;
}

// Which row lines may stand between head and foot.
enum class RowRule {
  None,  // no rows at all
  M3u,   // complete rows: number, title and length cells in turn
  Pls,   // a number cell is followed by a title cell; length cells may stand alone
};

struct Row {
  std::uint64_t number = 0;  // 0 for a length cell without a row of its own
  bool hasTitle = false;
  std::string title;  // unescaped
  bool hasLength = false;
  std::string length;
};

struct PageCheck {
  std::string error;  // empty when the page is well formed
  std::vector<Row> rows;
  std::size_t lineCount = 0;
  bool ok() const { return error.empty(); }
};

// Escaping as the core decision states it, written out again here so that
// the check does not lean on the code it checks.
inline std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Undoes `escaped`; false when the text holds markup or a stray "&".
inline bool unescaped(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '<' || c == '>' || c == '"' || c == '\r' || c == '\n') return false;
    if (c != '&') {
      out += c;
      continue;
    }
    bool matched = false;
    for (auto [entity, plain] : {std::pair<std::string_view, char>{"&amp;", '&'},
                                 {"&lt;", '<'},
                                 {"&gt;", '>'},
                                 {"&quot;", '"'}}) {
      if (text.substr(i, entity.size()) == entity) {
        out += plain;
        i += entity.size() - 1;
        matched = true;
        break;
      }
    }
    if (!matched) return false;
  }
  return true;
}

// A length cell's text: empty, m:ss or h:mm:ss.
inline bool wellFormedLength(std::string_view text) {
  if (text.empty()) return true;
  auto colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  if (colon > 1 && text[0] == '0') return false;
  std::string_view rest = text.substr(colon + 1);
  auto twoDigitsBelow60 = [](std::string_view part) {
    return part.size() == 2 && part[0] >= '0' && part[0] <= '5' && part[1] >= '0' && part[1] <= '9';
  };
  if (rest.size() == 2) return twoDigitsBelow60(rest);
  return rest.size() == 5 && rest[2] == ':' && twoDigitsBelow60(rest.substr(0, 2)) &&
         twoDigitsBelow60(rest.substr(3));
}

inline std::vector<std::string> expectedHead(const PageSettings& s) {
  const std::string bg = escaped(s.bgColor), tx = escaped(s.textColor), hl = escaped(s.hlColor),
                    ht = escaped(s.hltextColor), al = escaped(s.tableAlign);
  std::vector<std::string> lines{
      "<html><body bgcolor=\"" + bg + "\" text=\"" + tx + "\" link=\"" + tx + "\">",
      "<center><table align=\"" + al + "\" border=\"0\" cellspacing=\"4\">"};
  const char* const words[] = {"Track", "Title", "Length"};
  for (int i = 0; i < 3; ++i) {
    lines.push_back(std::string(i == 0 ? "<tr>" : "") + "<td bgcolor=\"" + hl +
                    "\"><b><center><font color=\"" + ht + "\">" + words[i] +
                    "</font></center></b></td>" + (i == 2 ? "</tr>" : ""));
  }
  return lines;
}

inline std::vector<std::string> expectedFoot(const PageSettings& s, std::string_view footer) {
  const std::string hl = escaped(s.hlColor), ht = escaped(s.hltextColor);
  return {"</table></center>", "<div align=\"right\" style=\"" + std::string(footer) + "\">",
          "<table border=\"0\"><tr><td bgcolor=\"" + hl + "\"><font color=\"" + ht + "\">",
          "This page was made with <a href=\"" + std::string(creditLink) + "\">Quillora " +
              std::string(kVersion) + "</a></font></td></tr></table></div>",
          "</body></html>"};
}

// Checks `page` made from `settings` with `footer`. With `complete` false the
// page may stop anywhere after its head (a run that failed part-way).
inline PageCheck checkPage(std::string_view page, const PageSettings& settings,
                           std::string_view footer, RowRule rule, bool complete = true) {
  PageCheck result;
  auto fail = [&result](std::string why) {
    result.error = std::move(why);
    return result;
  };
  // Lines: every one ends with CR LF, and no CR or LF stands anywhere else.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < page.size()) {
    std::size_t end = page.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      if (complete) return fail("the last line has no CR LF");
      lines.push_back(page.substr(start));
      break;
    }
    if (page[end] != '\r' || end + 1 >= page.size() || page[end + 1] != '\n') {
      if (!complete && end + 1 == page.size()) break;
      return fail("a line ends otherwise than with CR LF after byte " + std::to_string(end));
    }
    lines.push_back(page.substr(start, end - start));
    start = end + 2;
  }
  result.lineCount = lines.size();

  const auto head = expectedHead(settings);
  const auto foot = expectedFoot(settings, footer);
  if (complete && lines.size() < head.size() + foot.size()) {
    return fail("the page has only " + std::to_string(lines.size()) + " lines");
  }
  std::size_t headLines = std::min(head.size(), lines.size());
  for (std::size_t i = 0; i < headLines; ++i) {
    if (lines[i] != head[i]) return fail("head line " + std::to_string(i + 1) + " differs");
  }
  std::size_t rowsEnd = lines.size();
  if (complete) {
    rowsEnd -= foot.size();
    for (std::size_t i = 0; i < foot.size(); ++i) {
      if (lines[rowsEnd + i] != foot[i]) {
        return fail("foot line " + std::to_string(i + 1) + " differs");
      }
    }
  }

  const std::string hl = escaped(settings.hlColor), ht = escaped(settings.hltextColor),
                    tb = escaped(settings.tableColor);
  const std::string numberStart = "<tr><td bgcolor=\"" + hl + "\"><b><font color=\"" + ht + "\">";
  const std::string cellStart = "<td bgcolor=\"" + tb + "\">";
  auto between = [](std::string_view line, std::string_view prefix, std::string_view suffix,
                    std::string_view& middle) {
    if (line.size() < prefix.size() + suffix.size() || !line.starts_with(prefix) ||
        !line.ends_with(suffix)) {
      return false;
    }
    middle = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
    return true;
  };

  enum class Expect { RowStart, Title, LengthOrNext };
  Expect expect = Expect::RowStart;
  std::uint64_t lastNumber = 0;
  for (std::size_t i = head.size(); i < rowsEnd; ++i) {
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    if (rule == RowRule::None) return fail(where + "a row where none may be");
    std::string_view line = lines[i], middle;
    if (between(line, numberStart, "</font></b></td>", middle)) {
      if (expect == Expect::Title || (rule == RowRule::M3u && expect != Expect::RowStart)) {
        return fail(where + "a number cell out of turn");
      }
      if (middle != std::to_string(lastNumber + 1)) {
        return fail(where + "track number " + std::string(middle) + " after " +
                    std::to_string(lastNumber));
      }
      ++lastNumber;
      Row row;
      row.number = lastNumber;
      result.rows.push_back(row);
      expect = Expect::Title;
    } else if (between(line, cellStart, "</td></tr>", middle)) {
      if (expect == Expect::Title || (rule == RowRule::M3u && expect != Expect::LengthOrNext)) {
        return fail(where + "a length cell out of turn");
      }
      std::string text;
      if (!unescaped(middle, text)) return fail(where + "markup in a length cell");
      if (!wellFormedLength(text)) return fail(where + "the length \"" + text + "\"");
      if (expect != Expect::LengthOrNext) result.rows.push_back(Row{});
      result.rows.back().hasLength = true;
      result.rows.back().length = text;
      expect = Expect::RowStart;
    } else if (between(line, cellStart, "</td>", middle)) {
      if (expect != Expect::Title) return fail(where + "a title cell out of turn");
      std::string text;
      if (!unescaped(middle, text)) return fail(where + "markup in a title cell");
      result.rows.back().hasTitle = true;
      result.rows.back().title = std::move(text);
      expect = Expect::LengthOrNext;
    } else {
      return fail(where + "not a line of the page markup");
    }
  }
  if (complete && expect == Expect::Title) return fail("a number cell without its title cell");
  if (complete && rule == RowRule::M3u && expect != Expect::RowStart) {
    return fail("a row without its length cell");
  }
  return result;
}

}  // namespace quillora::check
