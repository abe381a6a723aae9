/*
 * Converts SettingsValues to the settings file's text and back, with kSettingsKeys as the one
 * table both directions walk. settingsText writes one key-and-value line per key. readSettings
 * looks up each line's first four bytes in the same table and applies the value by the key's kind,
 * using parseSettingsBoolean and parseColorNumber. writeSettings makes the user folder when
 * needed, then replaces the file whole. The path-taking readSettings opens the file and puts the
 * path before the message of a bad line.
 */
#include "settings/SettingsFile.h"

#include <algorithm>
#include <charconv>

#include "compiler/text/LineReader.h"
#include "platform/PathText.h"
#include "settings/SettingsLocation.h"

namespace quillora {

namespace {

// The writer always gives "True"/"False"; the reader also takes any case and decimal numbers.
std::string_view booleanText(bool value) { return value ? "True" : "False"; }

// The value `key` has in `values`, as the file writes it.
std::string valueText(const SettingsKey& key, const SettingsValues& values) {
  switch (key.kind) {
    case SettingsKey::Kind::Text:
      return values.page.*key.text;
    case SettingsKey::Kind::Swatch:
      return std::to_string(values.swatches[key.index]);
    case SettingsKey::Kind::Alignment:
      // Key i is True only when tableAlign equals kTableAlignments[i], so at most one alignment
      // line says True, and none does when tableAlign matches no entry.
      return std::string(booleanText(values.page.tableAlign == kTableAlignments[key.index]));
    case SettingsKey::Kind::Style:
      // The style's enum value indexes kPageStyleNames, the inverse of the lookup in readSettings.
      return std::string(kPageStyleNames[static_cast<std::size_t>(values.page.style)]);
    case SettingsKey::Kind::Flag:
      return std::string(booleanText(values.page.*key.flag));
  }
  // Reached only for a Kind outside the cases above, which yields an empty value.
  return {};
}

}  // namespace

std::string settingsText(const SettingsValues& values) {
  // A default-built SettingsValues, made once, is the baseline that onlyWhenChanged keys compare
  // against.
  static const SettingsValues kFresh;
  std::string text;
  for (const SettingsKey& key : kSettingsKeys) {
    std::string value = valueText(key, values);
    // E.g. "styl" is left out while the style equals the fresh one's.
    if (key.onlyWhenChanged && value == valueText(key, kFresh)) continue;
    // The four-byte key is followed by the value with no separator, e.g. "list" then the path.
    text.append(key.key).append(value).append("\r\n");
  }
  return text;
}

void writeSettings(Platform& platform, const std::string& path, const SettingsValues& values) {
  prepareSettingsFolder(platform, path);
  // The program names its settings file: it is never written through a link.
  auto file = platform.openForReplacing(path, Durability::Synced, {.namedBy = NamedBy::Program});
  file->write(settingsText(values));
  file->commit();
}

bool parseSettingsBoolean(std::string_view text, bool& value) {
  // Lowers only ASCII A to Z in `text`, so each word compared against must be given in lower case.
  auto equalsIgnoringCase = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equalsIgnoringCase("true")) {
    value = true;
    return true;
  }
  if (equalsIgnoringCase("false")) {
    value = false;
    return true;
  }
  // A decimal number: zero is false, anything else true.
  std::size_t i = 0;
  // At most one sign: "-0" reads as false and "+3" as true.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  bool nonZero = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits = true;
    nonZero = nonZero || text[i] != '0';
  }
  // An optional fraction: "0.0" gives false, "0.5" and "1." give true, and "." alone has no digit
  // and is refused.
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      digits = true;
      nonZero = nonZero || text[i] != '0';
    }
  }
  // Refuses "", "+", " 1" and "1e3": either no digit was seen or something follows the number.
  if (!digits || i != text.size()) return false;
  value = nonZero;
  return true;
}

bool parseColorNumber(std::string_view text, std::int32_t& value) {
  // from_chars refuses a leading '+', so it is dropped here first; "+" alone then leaves nothing
  // and fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::int32_t number = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  // Out-of-range text such as "2147483648" fails through ec, and trailing text such as "12 " fails
  // through ptr.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  value = number;
  return true;
}

namespace {

SettingsReadResult stopped(SettingsReadStatus status, std::uint64_t line, std::string why) {
  return {status, line, "line " + std::to_string(line) + ": " + std::move(why)};
}

const SettingsKey* findKey(std::string_view key) {
  // The match is exact and case-sensitive, so "List" finds no key.
  auto found = std::find_if(kSettingsKeys.begin(), kSettingsKeys.end(),
                            [key](const SettingsKey& known) { return known.key == key; });
  return found == kSettingsKeys.end() ? nullptr : &*found;
}

}  // namespace

SettingsReadResult readSettings(ByteSource& source, SettingsValues& values,
                                SwatchLines swatchLines) {
  LineReader lines(source);
  std::string_view line;
  bool any = false;
  try {
    while (lines.next(line)) {
      any = true;
      const auto number = lines.lineNumber();
      // A line of under four bytes has no whole key and stops the reading, unlike an unknown key.
      if (line.size() < 4) {
        return stopped(SettingsReadStatus::ShortLine, number,
                       "a line must start with a four-character key");
      }
      const SettingsKey* key = findKey(line.substr(0, 4));
      // Lines whose key the table lacks are passed over, so files carrying such keys still load.
      if (key == nullptr) continue;
      const std::string_view value = line.substr(4);
      switch (key->kind) {
        case SettingsKey::Kind::Text:
          // The rest of the line is taken as it stands, spaces and an empty value included.
          values.page.*key->text = value;
          break;
        case SettingsKey::Kind::Swatch: {
          // With Skip, a swatch line is not parsed at all, so a bad colour number there does not
          // stop the reading.
          if (swatchLines == SwatchLines::Skip) break;
          std::int32_t color = 0;
          if (!parseColorNumber(value, color)) {
            return stopped(SettingsReadStatus::BadSwatch, number,
                           "the colour number of " + std::string(key->key) +
                               " is not a whole number from -2147483648 to 2147483647");
          }
          values.swatches[key->index] = color;
          break;
        }
        case SettingsKey::Kind::Alignment: {
          bool chosen = false;
          if (!parseSettingsBoolean(value, chosen)) {
            return stopped(SettingsReadStatus::BadAlignment, number,
                           "the value of " + std::string(key->key) + " is not True or False");
          }
          // The three choices form one group: choosing one clears the others,
          // and clearing the chosen one leaves none.
          const std::string_view alignment = kTableAlignments[key->index];
          if (chosen) {
            values.page.tableAlign = alignment;
          } else if (values.page.tableAlign == alignment) {
            values.page.tableAlign.clear();
          }
          break;
        }
        case SettingsKey::Kind::Style: {
          // The style name must match one of kPageStyleNames exactly, case included.
          const auto named = std::find(kPageStyleNames.begin(), kPageStyleNames.end(), value);
          if (named == kPageStyleNames.end()) {
            return stopped(SettingsReadStatus::BadStyle, number,
                           "the value of " + std::string(key->key) + " is not classic or modern");
          }
          // A name's position is taken as the enum value, so PageStyle's enumerators must follow
          // kPageStyleNames' order.
          values.page.style = static_cast<PageStyle>(named - kPageStyleNames.begin());
          break;
        }
        case SettingsKey::Kind::Flag: {
          bool chosen = false;
          if (!parseSettingsBoolean(value, chosen)) {
            return stopped(SettingsReadStatus::BadFlag, number,
                           "the value of " + std::string(key->key) + " is not True or False");
          }
          values.page.*key->flag = chosen;
          break;
        }
      }
    }
  } catch (const FileError& error) {
    // The failing read was for the line after the last one returned, hence one past the reader's
    // count.
    return {SettingsReadStatus::ReadFailed, lines.lineNumber() + 1, error.what()};
  }
  // A file with no line leaves `values` untouched and reports Empty rather than Complete.
  if (!any) return {SettingsReadStatus::Empty, 0, "the file holds no line"};
  return {};
}

SettingsReadResult readSettings(FileAccess& files, const std::string& path, SettingsValues& values,
                                SwatchLines swatchLines) {
  std::unique_ptr<ByteSource> source;
  try {
    source = files.openForReading(path);
  } catch (const FileError& error) {
    // No line was read, so the line number is 0.
    return {SettingsReadStatus::CannotOpen, 0, error.what()};
  }
  SettingsReadResult result = readSettings(*source, values, swatchLines);
  // Only bad-line results get the quoted path in front; a ReadFailed result keeps the FileError's
  // own text.
  if (!result.complete() && result.status != SettingsReadStatus::ReadFailed) {
    result.message = quotedPath(path) + ", " + result.message;
  }
  return result;
}

}  // namespace quillora
