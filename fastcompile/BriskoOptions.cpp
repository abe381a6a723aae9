/*
 * Turns brisko's command line into BriskoOptions with CLI11, or into the status to end with at
 * once. parseBriskoOptions registers every option on a CLI::App. The help footer lists the colour
 * defaults, broken into lines by wrapped, and the exit statuses from kArgumentsExits. Validators
 * reject malformed colours, alignments, styles and types while parsing. After parsing, the style
 * name becomes a PageStyle, and combinations of inputs, -o, --json, --watch and --check that
 * cannot work together give Usage.
 */
#include "fastcompile/BriskoOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "Version.h"
#include "compiler/FileTypes.h"
#include "compiler/check/ColorContrast.h"

namespace quillora {

namespace {

constexpr const char* kDescription =
    "brisko makes web pages of music playlists (M3U, M3U8, PLS, XSPF, WPL, ASX, B4S, CUE).\n"
    "Started with no arguments, it makes the page again from the settings saved in\n"
    "Quillora. Given playlists, it makes one page per playlist; given a folder, a\n"
    "page per playlist in it and an index.html that links them.";

// After the settings and colours: what every run does, and its statuses.
constexpr const char* kFooterRest =
    "\n"
    "A page whose bytes would not change is not written again.\n"
    "Nothing is printed on success unless -v is given; failures go to standard error.\n"
    "\n"
    "Exit status:";

// The help's widest line.
constexpr std::size_t kHelpWidth = 79;

// `text` in lines of at most kHelpWidth characters, broken between words.
std::string wrapped(std::string_view text) {
  std::string lines;
  std::size_t lineStart = 0;
  while (!text.empty()) {
    // With no space left, end is npos, so substr takes the rest and remove_prefix empties the
    // text, which ends the loop.
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Only the very first word finds the current line empty and gets no separator. A later word
    // gets a space, or a newline when it would pass kHelpWidth: at 75 characters, a 4-letter word
    // needs 75+1+4=80 > 79, so it starts a new line. A word longer than 79 stays unbroken.
    if (lines.size() != lineStart) {
      if (lines.size() - lineStart + 1 + word.size() > kHelpWidth) {
        lines += '\n';
        lineStart = lines.size();
      } else {
        lines += ' ';
      }
    }
    lines += word;
  }
  return lines;
}

// Where the settings come from, and each colour's default.
std::string footer() {
  std::string text =
      "Colours, alignment and page style come from the settings file (Quillora.cfg beside the "
      "program, else $XDG_CONFIG_HOME/quillora/Quillora.cfg, or --settings FILE); an option "
      "wins over the file. Colours neither gives are";
  // Joins the fallbacks as a list: a space before the first, " and " before the last and commas
  // between, so three rows read " A a, B b and C c". With one row, the first test wins.
  for (std::size_t row = 0; row < kPageColors.size(); ++row) {
    const bool last = row + 1 == kPageColors.size();
    text += std::string(row == 0 ? " "
                        : last   ? " and "
                                 : ", ") +
            std::string(kPageColors[row].fallback) + " " +
            std::string(kPageColors[row].fallbackName);
  }
  // Only the settings paragraph is wrapped; kFooterRest and the status lines keep their own
  // breaks, each status line indented by two spaces.
  text = wrapped(text + ".") + "\n" + kFooterRest;
  for (const ArgumentsExitMeaning& exit : kArgumentsExits) {
    text +=
        "\n  " + std::to_string(static_cast<int>(exit.status)) + "  " + std::string(exit.meaning);
  }
  return text;
}

// The names of `choices` as the help shows them: "left|center|right".
template <std::size_t N>
std::string alternatives(const std::array<std::string_view, N>& choices) {
  std::string text;
  for (const std::string_view choice : choices)
    text += (text.empty() ? "" : "|") + std::string(choice);
  return text;
}

// The names of `choices` in words: "classic or modern", "left, center or right".
template <std::size_t N>
std::string inWords(const std::array<std::string_view, N>& choices) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i) {
    // With N = 2 this gives "a or b": index 0 takes no separator and the last index takes " or ".
    text += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(choices[i]);
  }
  return text;
}

std::optional<PageStyle> styleNamed(std::string_view name) {
  for (std::size_t i = 0; i < kPageStyleNames.size(); ++i) {
    // The cast relies on PageStyle's values following the order of kPageStyleNames.
    if (kPageStyleNames[i] == name) return static_cast<PageStyle>(i);
  }
  return std::nullopt;
}

// The validator's empty string means accepted; any other string is the error CLI11 reports for the
// option.
void addColor(CLI::App& app, const PageColor& color, std::optional<std::string>& value) {
  app.add_option(std::string(color.option), value, std::string(color.optionHelp))
      ->type_name("#RRGGBB")
      ->check(CLI::Validator(
          [](std::string& text) {
            // "#RRGGBB" only: every page style and the contrast check take it.
            return rgbOf(text) ? std::string()
                               : "\"" + text + "\" is no colour of the form #RRGGBB";
          },
          "", "colour"));
}

}  // namespace

std::variant<BriskoOptions, ArgumentsExit> parseBriskoOptions(int argc, const char* const* argv,
                                                              std::ostream& out,
                                                              std::ostream& err) {
  BriskoOptions options;
  CLI::App app(kDescription, "brisko");
  app.footer(footer());
  app.get_formatter()->column_width(30);
  app.set_version_flag("--version", "brisko " + std::string(kVersion), "Print the version and end");

  // The positional takes every remaining argument; an empty type_name shows no type after it in
  // the help.
  app.add_option("PLAYLIST", options.inputs, "Playlists, and folders of playlists")->type_name("");
  app.add_option("-o,--output", options.output,
                 "The page (one playlist) or the folder of the pages; by default\n"
                 "each page goes beside its playlist")
      ->type_name("PATH");
  app.add_option("--settings", options.settingsFile, "Take the settings from FILE")
      ->type_name("FILE")
      ->check(CLI::Validator(CLI::ExistingFile).description(""));
  for (std::size_t row = 0; row < kPageColors.size(); ++row) {
    addColor(app, kPageColors[row], options.colors[row]);
  }
  const std::vector<std::string> alignments(kTableAlignments.begin(), kTableAlignments.end());
  app.add_option("--align", options.align, "Place of the table")
      ->type_name(alternatives(kTableAlignments))
      ->check(CLI::Validator(CLI::IsMember(alignments)).description(""));
  // Read as a string and turned into a PageStyle after parsing. When --style is absent, style
  // stays empty and options.style stays unset.
  std::optional<std::string> style;
  app.add_option("--style", style, "Page style")
      ->type_name(alternatives(kPageStyleNames))
      ->check(CLI::Validator(
          [](std::string& text) {
            // The names alone: the settings file's numbers are no page style here.
            return styleNamed(text)
                       ? std::string()
                       : "\"" + text + "\" is no page style: " + inWords(kPageStyleNames);
          },
          "", "style"));
  app.add_flag("--start-times", options.startTimes, "Show each track's start time (modern page)");
  app.add_flag("--tags", options.tags, "Titles and lengths from the music files' tags");
  app.add_flag("--no-cache", options.noCache, "Read the tags from the files, not from the cache");
  app.add_flag("--links", options.links,
               "Link each title to its media and add a player (modern page)");
  app.add_flag("-r,--recursive", options.recursive, "Go into the sub-folders of folders");
  app.add_flag("--watch", options.watch,
               "Keep running and make a page again whenever its playlist\n"
               "or the settings change, until Ctrl+C");
  app.add_flag("--check", options.check,
               "Make no page; print what is wrong with each playlist\n"
               "as PLAYLIST:LINE: message");
  app.add_option("--json", options.json,
                 "Also write the tracks of every playlist as JSON to FILE\n"
                 "(- for standard output)")
      ->type_name("FILE");
  std::vector<std::string> types;
  for (const PlaylistExtension& extension : kPlaylistExtensions) {
    types.emplace_back(extension.extension);
  }
  app.add_option("--type", options.type,
                 "The type of the playlist read from standard input (-);\n"
                 "by default told from its first bytes")
      ->type_name("TYPE")
      ->check(CLI::Validator(
          [types](std::string& text) {
            // types is captured by copy, so the validator keeps its own list of extensions. A
            // rejected value is answered with that list worded as "a, b or c".
            for (const std::string& type : types) {
              if (type == text) return std::string();
            }
            std::string names;
            for (std::size_t i = 0; i < types.size(); ++i) {
              names += (i == 0 ? "" : i + 1 == types.size() ? " or " : ", ") + types[i];
            }
            return "\"" + text + "\" is no playlist type: " + names;
          },
          "", "type"));
  app.add_flag("-v,--verbose", options.verbose, "Name each page made");

  // In CLI11, help and version arrive as exceptions derived from ParseError, so they are caught
  // first; caught later, they would be reported as errors with Usage.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return ArgumentsExit::Done;
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << "\n";
    return ArgumentsExit::Done;
  } catch (const CLI::ParseError& error) {
    err << "brisko: " << error.what() << "\n"
        << "Try \"brisko --help\" for the options.\n";
    return ArgumentsExit::Usage;
  }
  // The validator has already accepted the name, so styleNamed finds it here.
  if (style) options.style = styleNamed(*style);
  if (options.inputs.empty()) {
    err << "brisko: name a playlist or a folder of playlists\n"
        << "Try \"brisko --help\" for the options.\n";
    return ArgumentsExit::Usage;
  }
  // The chain below reports only the first problem, in its order: "brisko - a.m3u" gives "- is
  // read alone", and two "-" give "- may be named once" even with --watch.
  const auto standardInput =
      std::count(options.inputs.begin(), options.inputs.end(), std::string(kStandardStream));
  const std::string_view wrong =
      standardInput > 1                                                ? "- may be named once"
      : standardInput == 1 && options.watch                            ? "--watch cannot watch -"
      : standardInput == 1 && options.inputs.size() > 1                ? "- is read alone"
      : options.output == kStandardStream && options.inputs.size() > 1 ? "-o - takes one playlist"
      : options.output == kStandardStream && options.watch ? "-o - cannot go with --watch"
      : options.output == kStandardStream && options.json == kStandardStream
          ? "-o - and --json - cannot share standard output"
          : "";
  if (!wrong.empty()) {
    err << "brisko: " << wrong << "\n"
        << "Try \"brisko --help\" for the options.\n";
    return ArgumentsExit::Usage;
  }
  // Checked after the stream rules, so a command line that breaks one of those and also has
  // --check with --watch reports the stream problem.
  if (options.check && options.watch) {
    err << "brisko: --check and --watch cannot go together\n"
        << "Try \"brisko --help\" for the options.\n";
    return ArgumentsExit::Usage;
  }
  return options;
}

}  // namespace quillora
