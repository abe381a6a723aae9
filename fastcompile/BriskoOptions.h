// brisko's command line: what a run with arguments is asked to do.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "compiler/PageColors.h"
#include "compiler/PageSettings.h"

namespace quillora {

// "-" as a playlist: standard input; as -o or --json: standard output.
inline constexpr std::string_view kStandardStream = "-";

struct BriskoOptions {
  std::vector<std::string> inputs;  // playlists and folders, as given
  std::optional<std::string> output;
  std::optional<std::string> settingsFile;
  // Page settings given on the command line; each wins over the file's.
  // The colours, one per row of kPageColors.
  std::array<std::optional<std::string>, kPageColors.size()> colors;
  std::optional<std::string> align;
  std::optional<PageStyle> style;
  bool startTimes = false;
  bool tags = false;     // titles and lengths from the music files
  bool noCache = false;  // tags read from the files only
  bool links = false;
  bool recursive = false;
  bool watch = false;
  bool check = false;
  std::optional<std::string> json;  // a file, or "-" for standard output
  // The type of the playlist read from standard input ("-"), by its extension.
  std::optional<std::string> type;
  bool verbose = false;
};

// Exit statuses of a run with arguments.
enum class ArgumentsExit : int {
  Done = 0,
  Failed = 1,
  Usage = 2,
};

// What each status means, as --help words it (the man page and the README
// say the same; a test compares them).
struct ArgumentsExitMeaning {
  ArgumentsExit status;
  std::string_view meaning;
};
inline constexpr std::array<ArgumentsExitMeaning, 3> kArgumentsExits{{
    {ArgumentsExit::Done, "every page was made (with --check: nothing was found)"},
    {ArgumentsExit::Failed,
     "a playlist, page or output failed (with --check: something was found)"},
    {ArgumentsExit::Usage, "the command line is wrong"},
}};

// The options, or the status to end with at once: --help and --version
// print to `out` and give Done; a wrong command line is explained on `err`
// and gives Usage.
std::variant<BriskoOptions, ArgumentsExit> parseBriskoOptions(int argc, const char* const* argv,
                                                              std::ostream& out, std::ostream& err);

}  // namespace quillora
