#include "settings/SettingsFile.h"

#include <charconv>
#include <limits>

namespace quillora {

PageSettings SettingsValues::pageSettings() const {
  PageSettings settings;
  settings.listPath = listPath;
  settings.savePath = savePath;
  settings.bgColor = bgColor;
  settings.textColor = textColor;
  settings.hlColor = hlColor;
  settings.hltextColor = hltextColor;
  settings.tableColor = tableColor;
  settings.tableAlign = tableAlignFor(alignment);
  return settings;
}

std::string settingsPath(std::string_view programFolder) {
  std::string path(programFolder);
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.append(kSettingsFileName);
  return path;
}

namespace {

std::string withoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// "/a/b" gives "/a" and "/x" gives "/"; empty when the path names no folder.
std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

std::string userSettingsPath(Platform& platform) {
  // The XDG base directory rules: an unset, empty or relative value counts as unset.
  std::string base = platform.environment("XDG_CONFIG_HOME");
  if (base.empty() || base.front() != '/') {
    const std::string home = platform.homeFolder();
    if (home.empty()) return {};
    base = withoutTrailingSlashes(home);
    if (base.back() != '/') base.push_back('/');
    base.append(".config");
  }
  base = withoutTrailingSlashes(std::move(base));
  if (base.back() != '/') base.push_back('/');
  return settingsPath(base + "quillora");
}

std::string settingsFileFor(Platform& platform) {
  const std::string folder = platform.programFolder();
  const std::string beside = settingsPath(folder);
  if (platform.fileExists(beside) || platform.folderWritable(folder)) return beside;
  const std::string user = userSettingsPath(platform);
  return user.empty() ? beside : user;
}

std::string settingsText(const SettingsValues& values) {
  std::string text;
  auto line = [&text](std::string_view key, std::string_view value) {
    text.append(key).append(value).append("\r\n");
  };
  line("list", values.listPath);
  line("save", values.savePath);
  line("back", values.bgColor);
  line("text", values.textColor);
  line("tabl", values.tableColor);
  line("high", values.hlColor);
  line("hlte", values.hltextColor);
  for (std::size_t i = 0; i < values.swatches.size(); ++i) {
    line("rgb" + std::to_string(i + 1), std::to_string(values.swatches[i]));
  }
  for (std::size_t i = 0; i < values.alignment.size(); ++i) {
    line("ali" + std::to_string(i), values.alignment[i] ? "True" : "False");
  }
  return text;
}

void writeSettings(Platform& platform, const std::string& path, const SettingsValues& values) {
  // The per-user folder is made on the first save; any other folder must exist.
  const std::string user = userSettingsPath(platform);
  if (!user.empty() && path == user) platform.createFolders(folderOf(path));
  auto file = platform.openForReplacing(path, Durability::Synced);
  file->write(settingsText(values));
  file->commit();
}

bool parseSettingsBoolean(std::string_view text, bool& value) {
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
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  bool nonZero = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits = true;
    nonZero = nonZero || text[i] != '0';
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      digits = true;
      nonZero = nonZero || text[i] != '0';
    }
  }
  if (!digits || i != text.size()) return false;
  value = nonZero;
  return true;
}

bool parseColorNumber(std::string_view text, std::int32_t& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::int32_t number = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  value = number;
  return true;
}

namespace {

SettingsReadResult stopped(SettingsReadStatus status, std::uint64_t line, std::string why) {
  return {status, line, "line " + std::to_string(line) + ": " + std::move(why)};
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
      if (line.size() < 4) {
        return stopped(SettingsReadStatus::ShortLine, number,
                       "a line must start with a four-character key");
      }
      const std::string_view key = line.substr(0, 4);
      const std::string_view value = line.substr(4);
      if (key == "list") {
        values.listPath = value;
      } else if (key == "save") {
        values.savePath = value;
      } else if (key == "back") {
        values.bgColor = value;
      } else if (key == "text") {
        values.textColor = value;
      } else if (key == "high") {
        values.hlColor = value;
      } else if (key == "tabl") {
        values.tableColor = value;
      } else if (key == "hlte") {
        values.hltextColor = value;
      } else if (key.starts_with("rgb") && key[3] >= '1' && key[3] <= '5') {
        if (swatchLines == SwatchLines::Skip) continue;
        std::int32_t color = 0;
        if (!parseColorNumber(value, color)) {
          return stopped(SettingsReadStatus::BadSwatch, number,
                         "the colour number of " + std::string(key) +
                             " is not a whole number from -2147483648 to 2147483647");
        }
        values.swatches[static_cast<std::size_t>(key[3] - '1')] = color;
      } else if (key.starts_with("ali") && key[3] >= '0' && key[3] <= '2') {
        bool chosen = false;
        if (!parseSettingsBoolean(value, chosen)) {
          return stopped(SettingsReadStatus::BadAlignment, number,
                         "the value of " + std::string(key) + " is not True or False");
        }
        const auto index = static_cast<std::size_t>(key[3] - '0');
        // The three choices form one group: choosing one clears the others.
        if (chosen) values.alignment = {false, false, false};
        values.alignment[index] = chosen;
      }
    }
  } catch (const FileError& error) {
    return {SettingsReadStatus::ReadFailed, lines.lineNumber() + 1, error.what()};
  }
  if (!any) return {SettingsReadStatus::Empty, 0, "the file holds no line"};
  return {};
}

SettingsReadResult readSettings(Platform& platform, const std::string& path, SettingsValues& values,
                                SwatchLines swatchLines) {
  std::unique_ptr<ByteSource> source;
  try {
    source = platform.openForReading(path);
  } catch (const FileError& error) {
    return {SettingsReadStatus::CannotOpen, 0, error.what()};
  }
  SettingsReadResult result = readSettings(*source, values, swatchLines);
  if (!result.complete() && result.status != SettingsReadStatus::ReadFailed) {
    result.message = "\"" + path + "\", " + result.message;
  }
  return result;
}

}  // namespace quillora
