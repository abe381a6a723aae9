// brisko with arguments, as a script runs it: the built program with a
// command line, its pages, its output, its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>

#include "Version.h"
#include "support/ChildProcess.h"
#include "support/NamedCase.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Path of the built program: the build passes QUILLORA_BIN_DIR, so every case runs that binary and
// not one found on PATH.
const std::string kBrisko = std::string(QUILLORA_BIN_DIR) + "/brisko";

// What one run left behind. exitStatus stays -1 when the shell did not end by exit, for example
// when it was killed by a signal, so no expected status of 0, 1 or 2 can match it by chance.
struct Outcome {
  int exitStatus = -1;
  std::string out, err;
};

// Runs brisko in `folder` with `arguments` (a shell word list); "<dir>" in
// the output stands for the folder. No settings file is found: the program
// is run from the build tree with XDG_CONFIG_HOME pointing into the folder.
Outcome runIn(const TempFolder& folder, const std::string& arguments) {
  // Output is caught in a folder of its own, so the out and err files never show up among the
  // entries of `folder` that the cases inspect.
  TempFolder capture;
  // The folder path is in single quotes, but `arguments` is pasted in bare so that the shell
  // splits it into words. A case that passes a colour must therefore quote it, as in '#000000',
  // because an unquoted word that begins with # starts a shell comment. Unsetting DISPLAY and
  // WAYLAND_DISPLAY means the program sees no graphical session. Reading from /dev/null means an
  // argument of "-" reads empty input instead of waiting on the test's terminal.
  const std::string command = "cd '" + folder.path().string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
                              folder.file(".config") + "' " + kBrisko + " " + arguments + " >" +
                              capture.file("out") + " 2>" + capture.file("err") + " </dev/null";
  Outcome run;
  // std::system returns a wait status, not the exit code, so it must be decoded with the W macros.
  const int status = std::system(command.c_str());
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Replaces every copy of the folder path with "<dir>", so the expected texts do not depend on
  // where the temporary folder lives. Each search starts again at the front. This ends because
  // "<dir>" never holds the path; for example, "/tmp/x/a: /tmp/x/b" becomes "<dir>/a: <dir>/b"
  // after two passes.
  const auto placed = [&](std::string text) {
    for (std::size_t at; (at = text.find(folder.path().string())) != std::string::npos;) {
      text.replace(at, folder.path().string().size(), "<dir>");
    }
    return text;
  };
  run.out = placed(readFile(capture.file("out")));
  run.err = placed(readFile(capture.file("err")));
  return run;
}

// The names in `folder`, sorted: what a run left there.
std::vector<std::string> entriesOf(const std::string& folder) {
  // Lists one level only; the "." and ".." entries never appear.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorting is needed because directory_iterator gives no set order, and the cases compare the
  // result with a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

// A part of "" is found in every text. That is how a `files` entry with "" means "any contents".
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const std::string kMix =
    "#EXTM3U\n#EXTINF:245,Nightjar - Morning\nmorning.mp3\n"
    "#EXTINF:75,Nightjar - Salt\nsalt.mp3\n";
// One track of 60 seconds. Together with kMix that makes 3 tracks and 380 seconds, shown as 6:20.
const std::string kShort = "#EXTINF:60,Lumen - Ferns\nferns.mp3\n";
// A PLS of one entry. When written as lists/mix.pls next to mix.m3u, both playlists map to the
// same page name, mix.html.
const std::string kPls =
    "[playlist]\nFile1=a.mp3\nTitle1=From PLS\nLength1=30\nNumberOfEntries=1\n";

// The folder of every case: two playlists, one in a sub-folder, one PLS of
// the same name as an M3U.
void arrangeLists(const TempFolder& folder) {
  // create_directories makes "lists" and "lists/sub" in one call, before the writes below need
  // them.
  fs::create_directories(folder.file("lists/sub"));
  writeFile(folder.file("lists/mix.m3u"), kMix);
  writeFile(folder.file("lists/sub/short.m3u"), kShort);
  // A file of no playlist type: a folder run skips it, and naming it directly is a command-line
  // error.
  writeFile(folder.file("notes.txt"), "not a playlist");
}

// One row of the Options table. The name comes from NamedCase and is shown by caseName.
struct CommandCase : NamedCase {
  std::string arguments;
  // 0 is success, 1 is a run in which some playlist or page failed, and 2 is a wrong command line,
  // as the cases below show.
  int exitStatus;
  std::string out;  // exact
  std::string err;  // exact
  // Files that must exist afterwards, each with a text it holds ("" for any).
  std::vector<std::pair<std::string, std::string>> files;
  // Paths, relative to the case folder, that must not exist after the run: pages that an option
  // moved elsewhere, or that a failed run must not have made.
  std::vector<std::string> absent;
};

class BriskoCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(BriskoCommandTest, MakesThePagesAndSaysWhatItShould) {
  TempFolder folder;
  arrangeLists(folder);
  const CommandCase& c = GetParam();

  // Every case starts from the same arranged folder, so each expected path is relative to it.
  const Outcome run = runIn(folder, c.arguments);

  EXPECT_EQ(run.exitStatus, c.exitStatus);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  for (const auto& [file, text] : c.files) {
    // ASSERT ends the case at the first missing file, so readFile is never asked for a file that
    // is not there.
    ASSERT_TRUE(fs::exists(folder.file(file))) << file;
    EXPECT_TRUE(contains(readFile(folder.file(file)), text)) << file << " lacks " << text;
  }
  // Checks that nothing was written where the case says it must not be.
  for (const std::string& file : c.absent) EXPECT_FALSE(fs::exists(folder.file(file))) << file;
}

// The line that follows every exit-2 message about the command line. Failures found after the
// options were parsed, such as a file of the wrong type or a page name given for several
// playlists, have no such line.
const std::string kTryHelp = "Try \"brisko --help\" for the options.\n";

// Each case runs in a fresh folder. Expected output is exact, so any extra line on stdout or
// stderr fails the case.
INSTANTIATE_TEST_SUITE_P(
    Options, BriskoCommandTest,
    ::testing::Values(
        CommandCase{{"PageBesideThePlaylist"},
                    "lists/mix.m3u",
                    0,
                    "",
                    "",
                    {{"lists/mix.html", "Nightjar - Morning"}},
                    {}},
        CommandCase{{"DefaultColoursWithoutSettings"},
                    "lists/mix.m3u",
                    0,
                    "",
                    "",
                    {{"lists/mix.html", "bgcolor=\"#FFFFFF\""}, {"lists/mix.html", "#1F4E79"}},
                    {}},
        CommandCase{{"OutputNamesThePage"},
                    "-o page.html lists/mix.m3u",
                    0,
                    "",
                    "",
                    {{"page.html", "Salt"}},
                    {"lists/mix.html"}},
        CommandCase{{"OutputNamesAFolderForSeveral"},
                    "--output out lists/mix.m3u lists/sub/short.m3u",
                    0,
                    "",
                    "",
                    {{"out/mix.html", "Morning"}, {"out/short.html", "Ferns"}},
                    {}},
        CommandCase{{"VerboseNamesEachPage"},
                    "-v lists/mix.m3u lists/sub/short.m3u",
                    0,
                    "lists/mix.html\nlists/sub/short.html\n",
                    "",
                    {},
                    {}},
        CommandCase{{"FolderGivesPagesAndAnIndex"},
                    "--style modern lists",
                    0,
                    "",
                    "",
                    {{"lists/mix.html", "<!DOCTYPE html>"},
                     {"lists/index.html", "<a href=\"mix.html\">mix</a>"},
                     {"lists/index.html", "1 playlist, 2 tracks, total length 5:20"}},
                    {"lists/sub/short.html"}},
        CommandCase{{"RecursiveGoesIntoSubFolders"},
                    "-r -o site lists",
                    0,
                    "",
                    "",
                    {{"site/sub/short.html", "Ferns"},
                     {"site/index.html", "<a href=\"sub/short.html\">short</a>"},
                     {"site/index.html", "2 playlists, 3 tracks, total length 6:20"}},
                    {"lists/index.html"}},
        CommandCase{{"OptionsWinOverTheDefaults"},
                    "--style modern --start-times --background '#000000' --text '#EEEEEE' "
                    "--align right lists/mix.m3u",
                    0,
                    "",
                    "",
                    {{"lists/mix.html", "--bg:#000000;--text:#EEEEEE;"},
                     {"lists/mix.html", "<th scope=\"col\">Start</th>"},
                     {"lists/mix.html", "--left:auto;--right:0"}},
                    {}},
        CommandCase{{"LinksGoFromThePageToTheMedia"},
                    "--style modern --links -o site/mix.html lists/mix.m3u",
                    0,
                    "",
                    "",
                    {{"site/mix.html", "<a href=\"../lists/morning.mp3\">Nightjar - Morning</a>"},
                     {"site/mix.html", "<audio preload=\"none\">"}},
                    {}},
        CommandCase{{"UnknownOption"},
                    "--fast lists/mix.m3u",
                    2,
                    "",
                    "brisko: The following argument was not expected: --fast\n" + kTryHelp,
                    {},
                    {"lists/mix.html"}},
        CommandCase{{"MissingValue"},
                    "lists/mix.m3u -o",
                    2,
                    "",
                    "brisko: --output: 1 required PATH missing\n" + kTryHelp,
                    {},
                    {"lists/mix.html"}},
        CommandCase{{"ColourNotRrggbb"},
                    "--text red lists/mix.m3u",
                    2,
                    "",
                    "brisko: --text: \"red\" is no colour of the form #RRGGBB\n" + kTryHelp,
                    {},
                    {"lists/mix.html"}},
        CommandCase{{"StyleOfNoName"},
                    "--style fancy lists/mix.m3u",
                    2,
                    "",
                    "brisko: --style: \"fancy\" is no page style: classic or modern\n" + kTryHelp,
                    {},
                    {"lists/mix.html"}},
        CommandCase{{"StyleByTheSettingsFilesNumber"},
                    "--style 1 lists/mix.m3u",
                    2,
                    "",
                    "brisko: --style: \"1\" is no page style: classic or modern\n" + kTryHelp,
                    {},
                    {"lists/mix.html"}},
        CommandCase{{"NoPlaylistNamed"},
                    "-v",
                    2,
                    "",
                    "brisko: name a playlist or a folder of playlists\n" + kTryHelp,
                    {},
                    {}},
        CommandCase{{"WrongTypeNamed"},
                    "notes.txt",
                    2,
                    "",
                    "brisko: \"notes.txt\" is of no type that is read: Source file MUST be a "
                    ".m3u, .m3u8, .pls, .xspf, .wpl, .asx, .b4s or .cue file!\n",
                    {},
                    {"notes.html"}},
        CommandCase{{"CheckAndWatchTogether"},
                    "--check --watch lists",
                    2,
                    "",
                    "brisko: --check and --watch cannot go together\n" + kTryHelp,
                    {},
                    {}},
        CommandCase{{"MissingPlaylistFailsTheRestIsMade"},
                    "gone.m3u lists/mix.m3u",
                    1,
                    "",
                    "brisko: gone.m3u: cannot open \"gone.m3u\": No such file or directory\n",
                    {{"lists/mix.html", "Morning"}},
                    {}},
        CommandCase{{"APlaylistNamedTwiceIsMadeOnce"},
                    "-v lists/mix.m3u ./lists/mix.m3u",
                    0,
                    "lists/mix.html\n",
                    "",
                    {{"lists/mix.html", "Morning"}},
                    {}},
        CommandCase{{"APlaylistNamedAndInAFolderIsMadeOnceInItsIndex"},
                    "-v lists/mix.m3u lists",
                    0,
                    "lists/mix.html\nlists/index.html\n",
                    "",
                    {{"lists/index.html", "mix.html"}},
                    {}},
        CommandCase{{"APageNameForSeveralPlaylists"},
                    "-o page.html lists/mix.m3u lists/sub/short.m3u",
                    2,
                    "",
                    "brisko: -o \"page.html\" names one page, but several playlists or a folder "
                    "are named: give -o a folder\n",
                    {},
                    {"page.html", "lists/mix.html"}},
        CommandCase{{"SeveralFoldersEachIntoASubFolderOfTheOutput"},
                    "-v -o site lists lists/sub",
                    0,
                    "site/lists/mix.html\nsite/sub/short.html\nsite/lists/index.html\n"
                    "site/sub/index.html\nsite/index.html\n",
                    "",
                    {{"site/lists/index.html", "<a href=\"mix.html\">mix</a>"},
                     {"site/sub/index.html", "<a href=\"short.html\">short</a>"},
                     {"site/index.html", "<a href=\"lists/index.html\">lists</a>"},
                     {"site/index.html", "<a href=\"sub/index.html\">sub</a>"},
                     {"site/index.html", "2 playlists, 3 tracks, total length 6:20"}},
                    {"site/mix.html"}},
        CommandCase{
            {"Version"}, "--version", 0, "brisko " + std::string(kVersion) + "\n", "", {}, {}}),
    caseName);

// Runs --help in an empty folder and checks that its stdout names each listed option and the
// exit-status section, including the meaning of status 2.
TEST(BriskoCommandLine, HelpListsEveryOptionAndTheExitStatuses) {
  TempFolder folder;
  // --help must write only to stdout and exit 0.
  const Outcome run = runIn(folder, "--help");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  for (const char* option :
       {"--output", "--settings",    "--background",     "--text",
        "--table",  "--highlight",   "--highlight-text", "--align",
        "--style",  "--start-times", "--tags",           "--no-cache",
        "--links",  "--recursive",   "--watch",          "--check",
        "--json",   "--verbose",     "Exit status:",     "2  the command line is wrong"}) {
    EXPECT_TRUE(contains(run.out, option)) << option;
  }
}

// Only pages clash: a run that writes none reads both playlists.
// --- The help, the man page and the README agree ------------------------------

// Every match of `pattern`'s first group in `text`, sorted and each once.
std::set<std::string> matchesOf(const std::string& text, const std::string& pattern) {
  // A set, so that a match found twice counts once and two sets compare regardless of the order in
  // the text.
  std::set<std::string> found;
  // std::regex uses the ECMAScript grammar by default, so \w, \d and (?:...) mean what they do in
  // JavaScript.
  const std::regex expression(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), expression);
       it != std::sregex_iterator(); ++it) {
    // Only capture group 1 is kept, so every pattern passed here must wrap the wanted part in its
    // first group.
    found.insert((*it)[1].str());
  }
  return found;
}

// The part of `text` from `from` up to `to` (or the end).
std::string sectionOf(const std::string& text, const std::string& from, const std::string& to) {
  // For example, sectionOf("x## A y\n## B", "## A", "\n## ") gives "## A y": the start marker is
  // kept and the end marker is not.
  const std::size_t start = text.find(from);
  // A missing start marker gives "". Callers that need the section guard against this with
  // ASSERT_FALSE(...empty()).
  if (start == std::string::npos) return "";
  // The search for `to` starts after `from`, so an end marker that also appears inside the start
  // marker cannot end the section at once.
  const std::size_t end = text.find(to, start + from.size());
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Compares three texts: the options listed by --help, the OPTIONS section of the man page
// template, and the "From scripts" section of the README. The exit statuses are compared across
// all three as well.
TEST(BriskoCommandLine, TheManPageAndTheReadmeNameWhatTheHelpNames) {
  TempFolder folder;
  // The help comes from the built program, so the check follows whatever it prints now.
  const std::string help = runIn(folder, "--help").out;
  const std::string source = QUILLORA_SOURCE_DIR;
  const std::string man = readFile(source + "/packaging/brisko.1.in");
  // The README section runs from its heading to the next second-level heading.
  const std::string readme = sectionOf(readFile(source + "/README.md"), "## From scripts", "\n## ");
  ASSERT_FALSE(readme.empty());

  // Options: each as "  -o, --output" or "  --style" at the start of a help line.
  const std::set<std::string> options = matchesOf(help, R"(\n  (?:-\w,)?(--[a-z-]+))");
  // The options may look like "  --style" or carry a short form and comma before the long one. At
  // least 11 must be found. Without this guard, a pattern that matched nothing would make the
  // equality checks below pass on two empty sets.
  ASSERT_GT(options.size(), 10u) << help;
  const std::string manOptions = sectionOf(man, ".SH OPTIONS", "\n.SH ");
  std::string manPlain = manOptions;
  // roff writes a hyphen as backslash-minus. Removing each backslash turns "\-\-output" into
  // "--output", so the same pattern finds it.
  for (std::size_t at; (at = manPlain.find("\\-")) != std::string::npos;) manPlain.erase(at, 1);
  // The options that the tags of the list name (the line after .TP or .TQ).
  std::string tags;
  // In roff, the line after .TP or .TQ is the tag of a list item. Collecting only those lines
  // keeps option names that appear in the body text from counting.
  for (const std::string& tag : matchesOf(manPlain, R"(\n\.T[PQ]\n([^\n]*))")) tags += tag + "\n";
  const std::set<std::string> inMan = matchesOf(tags, R"((--[a-z-]+))");
  // Set equality: an option in one source but not the other shows up in the failure message.
  EXPECT_EQ(inMan, options) << "the man page's OPTIONS and --help differ";
  for (const std::string& option : options) {
    // Looks up the short form that --help gives this option, so the README may name it as -o
    // instead of --output.
    const std::set<std::string> shortForm = matchesOf(help, "\n  (-\\w)," + option + "\\b");
    // An option counts as named in the README if it appears as code starting with the option or
    // its short form, or as part of a "brisko --option" command line.
    const bool named = contains(readme, "`" + option) ||
                       (!shortForm.empty() && contains(readme, "`" + *shortForm.begin())) ||
                       contains(readme, "brisko " + option);
    EXPECT_TRUE(named) << option << " is not in the README's From scripts";
  }

  // Exit statuses: "  N  meaning" after "Exit status:".
  const std::set<std::string> statuses =
      matchesOf(sectionOf(help, "Exit status:", "\n\n"), R"(\n  (\d)  )");
  EXPECT_EQ(statuses, (std::set<std::string>{"0", "1", "2"}));
  // The man page writes each status as a ".B N" line in its EXIT STATUS section.
  EXPECT_EQ(matchesOf(sectionOf(man, ".SH EXIT STATUS", "\n.SH "), R"(\n\.B (\d)\n)"), statuses);
  // The README writes "N when ..." or "N for ..." in the part that starts with "Exit status:" and
  // ends at the next "- " list item.
  EXPECT_EQ(matchesOf(sectionOf(readme, "Exit status:", "\n- "), R"([ \n](\d) (?:when|for))"),
            statuses);
}

// mix.m3u and mix.pls both map to lists/mix.html. Only a run that writes pages treats this as a
// clash; --check and --json read both playlists.
TEST(BriskoCommandLine, PlaylistsOfOnePageClashOnlyWhenPagesAreMade) {
  TempFolder folder;
  arrangeLists(folder);
  writeFile(folder.file("lists/mix.pls"), kPls);
  const Outcome check = runIn(folder, "--check lists/mix.m3u lists/mix.pls");
  // Exit 1, because no media file next to the playlists exists. Findings go to stdout as
  // path:line: text.
  EXPECT_EQ(check.exitStatus, 1);
  EXPECT_EQ(check.out,
            "lists/mix.m3u:2: missing file \"lists/morning.mp3\"\n"
            "lists/mix.m3u:4: missing file \"lists/salt.mp3\"\n"
            "lists/mix.pls:2: missing file \"lists/a.mp3\"\n");
  const Outcome json = runIn(folder, "--check --json - lists/mix.m3u lists/mix.pls");
  // "--json -" writes the JSON to stdout. Both playlists are in it, because no page is made.
  EXPECT_EQ(nlohmann::json::parse(json.out)["playlists"].size(), 2u) << json.err;
  const Outcome pages = runIn(folder, "lists/mix.m3u lists/mix.pls");
  // The clash is a command-line error (exit 2), found before any page is written, so mix.html does
  // not exist afterwards.
  EXPECT_EQ(pages.exitStatus, 2);
  EXPECT_EQ(pages.err, "brisko: two playlists would make the same page \"lists/mix.html\"\n");
  EXPECT_FALSE(fs::exists(folder.file("lists/mix.html")));
}

// Players read PLS keys in any letter case; so does every mode of brisko,
// and --json gives each track its FileN entry.
TEST(BriskoCommandLine, PlsKeysInAnyLetterCase) {
  TempFolder folder;
  arrangeLists(folder);
  // a.mp3 exists, so the first entry gives no missing-file finding. Only gone.mp3 is reported.
  writeFile(folder.file("lists/a.mp3"), "");
  writeFile(folder.file("lists/low.pls"),
            "[playlist]\nnumberofentries=3\nfile1=a.mp3\ntitle1=From Lower\nlength1=30\n"
            "FILE2=gone.mp3\nTITLE2=From Upper\nLENGTH2=-1\n");
  const Outcome page = runIn(folder, "lists/low.pls");
  EXPECT_EQ(page.exitStatus, 0) << page.err;
  // A page is made even with the NumberOfEntries mismatch, and the upper-case entry's title is on
  // it.
  EXPECT_TRUE(contains(readFile(folder.file("lists/low.html")), "From Upper"));
  const Outcome check = runIn(folder, "--check lists/low.pls");
  EXPECT_EQ(check.exitStatus, 1);
  EXPECT_EQ(check.out,
            "lists/low.pls:2: NumberOfEntries=3 but the playlist has 2 entries\n"
            "lists/low.pls:6: missing file \"lists/gone.mp3\"\n"
            "lists/low.pls:8: unknown length\n");
  const Outcome json = runIn(folder, "--check --json - lists/low.pls lists/mix.m3u");
  // The PLS is named first, so it is playlists[0]. Its two tracks keep their locations as written,
  // not made into paths relative to the working folder.
  const nlohmann::json tracks = nlohmann::json::parse(json.out)["playlists"][0]["tracks"];
  ASSERT_EQ(tracks.size(), 2u) << json.out;
  EXPECT_EQ(tracks[0]["location"], "a.mp3");
  EXPECT_EQ(tracks[1]["location"], "gone.mp3");
}

// XML playlists write locations as URIs; "//host/x" is a URL; a binary file
// under a playlist's name is one finding.
TEST(BriskoCommandLine, CheckReadsLocationsAsThePlaylistWritesThem) {
  TempFolder folder;
  arrangeLists(folder);
  // The file that the first XSPF location points at once %20 is read as a space. Only the second
  // location, 03-Gone Away.flac, is missing.
  writeFile(folder.file("lists/02-Solitude over the River.flac"), "");
  writeFile(folder.file("lists/uri.xspf"),
            "<?xml version=\"1.0\"?><playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">"
            "<trackList><track><location>02-Solitude%20over%20the%20River.flac</location>"
            "<duration>5000</duration></track><track><location>03-Gone%20Away.flac</location>"
            "<duration>5000</duration></track></trackList></playlist>\n");
  // A location starting with "//" is read as a URL, so remote.m3u has no missing-file finding and
  // is absent from the expected output.
  writeFile(folder.file("lists/remote.m3u"), "#EXTINF:10,Stream\n//example.com/x.ts\n");
  // Binary content under a .asx name: 16 fixed bytes, then 200 copies of four bytes that include a
  // NUL and bytes above 0x7F, 816 bytes in all. The length arguments keep the embedded NULs.
  std::string video("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
  for (int i = 0; i < 200; ++i) video += std::string("\xFF\n\x00\x81", 4);
  writeFile(folder.file("lists/video.asx"), video);
  const Outcome run = runIn(folder, "--check lists/uri.xspf lists/remote.m3u lists/video.asx");
  EXPECT_EQ(run.exitStatus, 1);
  // Only two findings: one missing file in uri.xspf, and a single line for all of video.asx.
  EXPECT_EQ(run.out,
            "lists/uri.xspf:1: missing file \"lists/03-Gone Away.flac\"\n"
            "lists/video.asx:1: this is not a text playlist: it holds binary data\n");
}

// brisko as a filter: "-" reads the playlist from standard input, "-o -"
// writes the page to standard output.
struct PipeCase : NamedCase {
  // Written to a file named "in" and fed to brisko on standard input.
  std::string playlist;   // on standard input
  std::string arguments;  // after "brisko"
  int exitStatus;
  // When set, stdout must contain it and end as a whole HTML page; when empty, stdout must be
  // empty.
  std::string pageHolds;  // "" when no page comes out
  std::string err;        // exact
};

class BriskoPipeTest : public ::testing::TestWithParam<PipeCase> {};

TEST_P(BriskoPipeTest, ReadsAndWritesTheStandardStreams) {
  const PipeCase& c = GetParam();
  TempFolder folder;
  arrangeLists(folder);
  // The in/out/err files live in the case folder, so the entries check below also proves no other
  // file was written there.
  writeFile(folder.file("in"), c.playlist);
  // XDG_CONFIG_HOME is relative here. It resolves inside the folder after the cd, so no settings
  // file outside the folder is read.
  const std::string command = "cd '" + folder.path().string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=.config " +
                              kBrisko + " " + c.arguments + " <in >out 2>err";
  const int status = std::system(command.c_str());
  // A run killed by a signal fails here instead of being compared as an exit status.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
  EXPECT_EQ(readFile(folder.file("err")), c.err);
  const std::string out = readFile(folder.file("out"));
  if (c.pageHolds.empty()) {
    EXPECT_EQ(out, "");
  } else {
    EXPECT_TRUE(contains(out, c.pageHolds)) << out.substr(0, 300);
    // The whole page, as either style ends its lines.
    EXPECT_TRUE(out.ends_with("</html>\n") || out.ends_with("</html>\r\n"));
  }
  // Lists the whole case folder: a page written next to a playlist, or a stray temporary file,
  // would add an entry.
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"err", "in", "lists", "notes.txt", "out"}))
      << "no other file is written";
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, BriskoPipeTest,
    ::testing::Values(
        PipeCase{{"m3uInPageOut"}, kMix, "- -o -", 0, "Nightjar - Salt", ""},
        PipeCase{{"pageOutWithoutO"}, kMix, "-", 0, "Nightjar - Salt", ""},
        PipeCase{{"plsToldByItsFirstBytes"}, kPls, "- -o -", 0, "From PLS", ""},
        PipeCase{{"xspfToldByItsRoot"},
                 "<?xml version=\"1.0\"?>\n<playlist version=\"1\" "
                 "xmlns=\"http://xspf.org/ns/0/\"><trackList><track><title>From XSPF</title>"
                 "</track></trackList></playlist>\n",
                 "- --style modern",
                 0,
                 "From XSPF",
                 ""},
        PipeCase{{"typeWinsOverTheBytes"}, kPls, "- --type m3u -o -", 0, "[playlist]", ""},
        PipeCase{{"aNamedPlaylistToStandardOutput"}, "", "-o - lists/mix.m3u", 0, "Salt", ""},
        PipeCase{{"aFaultOfThePipedPlaylist"},
                 "#EXTINF:abc,Two\ntwo.mp3\n",
                 "-",
                 1,
                 "",
                 "brisko: -.m3u:1: the length \"abc\" is not a number\n"},
        PipeCase{{"standardOutputForSeveral"},
                 "",
                 "-o - lists/mix.m3u lists/sub/short.m3u",
                 2,
                 "",
                 "brisko: -o - takes one playlist\n" + kTryHelp},
        PipeCase{{"watchingStandardInput"},
                 kMix,
                 "--watch -",
                 2,
                 "",
                 "brisko: --watch cannot watch -\n" + kTryHelp},
        PipeCase{{"noSuchType"},
                 kMix,
                 "--type mp3 -",
                 2,
                 "",
                 "brisko: --type: \"mp3\" is no playlist type: m3u, m3u8, pls, xspf, wpl, asx, "
                 "b4s or cue\n" +
                     kTryHelp}),
    caseName);

// A page that cannot go to standard output fails the run with the reason.
TEST(BriskoCommandLine, AFullStandardOutputIsAFailure) {
  TempFolder folder;
  // No arrangeLists here: the test needs only the piped playlist.
  writeFile(folder.file("in"), kMix);
  const std::string command = "cd '" + folder.path().string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=.config " +
                              kBrisko + " - -o - <in >/dev/full 2>err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // A failed write is a run failure (1), not a command-line error (2).
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(readFile(folder.file("err")),
            "brisko: -.m3u: cannot write the page to standard output\n");
}

// In a folder run, mix.m3u and mix.pls would share mix.html. Each instead gets its full file name
// plus .html, and the index follows them in verbose output.
TEST(BriskoCommandLine, PlaylistsOfOneNameKeepTheirExtension) {
  TempFolder folder;
  arrangeLists(folder);
  writeFile(folder.file("lists/mix.pls"), kPls);
  const Outcome run = runIn(folder, "-v lists");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "lists/mix.m3u.html\nlists/mix.pls.html\nlists/index.html\n");
  // Checks that the PLS page holds the PLS title, not the M3U's tracks.
  EXPECT_TRUE(contains(readFile(folder.file("lists/mix.pls.html")), "From PLS"));
}

// Pages under -o go into new folders as they need them; so does the index
// of a folder that holds no playlist.
TEST(BriskoCommandLine, AFolderWithoutPlaylistsGetsItsIndexInANewOutputFolder) {
  TempFolder folder;
  // A folder with no playlist in it, and "site" does not exist yet.
  fs::create_directories(folder.file("empty"));
  const Outcome run = runIn(folder, "-v -o site/new empty");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // The only page is the index, and both site and site/new are made for it.
  EXPECT_EQ(run.out, "site/new/index.html\n");
  // The index of an empty folder still reports a count of 0.
  EXPECT_TRUE(contains(readFile(folder.file("site/new/index.html")), "0 playlists"));
}

// A deleted working folder is still "." but has no path: the run fails where
// it writes, as in any folder it cannot write into.
TEST(BriskoCommandLine, ADeletedWorkingFolderFailsItsPagesWithoutACrash) {
  TempFolder folder;
  // The folder is made, entered by the shell, then removed, so brisko starts in a working folder
  // that no longer exists.
  const std::string gone = folder.file("gone");
  fs::create_directories(gone);
  // Standard error goes to a path outside the removed folder so it can still be read afterwards.
  const std::string command = "cd '" + gone + "' && rmdir '" + gone +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
                              folder.file(".config") + "' " + kBrisko + " . 2>'" +
                              folder.file("err") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // Only the start of the message is fixed: the reason after "cannot create " depends on the
  // system error.
  EXPECT_TRUE(contains(readFile(folder.file("err")), "brisko: ./index.html: cannot create "))
      << readFile(folder.file("err"));
}

TEST(BriskoCommandLine, SettingsFileGivesColoursAndOptionsWin) {
  TempFolder folder;
  arrangeLists(folder);
  // A settings file with CRLF line ends and four-letter keys, each followed directly by its value.
  // Its table colour #203040 is overridden by --table on the command line.
  writeFile(folder.file("my.cfg"),
            "list\r\nsave\r\nback#102030\r\ntext#F0F0F0\r\ntabl#203040\r\nhigh#FFCC00\r\n"
            "hlte#000000\r\nstylmodern\r\n");
  const Outcome run = runIn(folder, "--settings my.cfg --table '#123456' lists/mix.m3u");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const std::string page = readFile(folder.file("lists/mix.html"));
  // The background, text and highlight colours come from the file; the cell colour comes from the
  // --table option.
  EXPECT_TRUE(contains(page,
                       "--bg:#102030;--text:#F0F0F0;--hl:#FFCC00;--hltext:#000000;"
                       "--cell:#123456;"))
      << page.substr(0, 800);
}

TEST(BriskoCommandLine, BrokenSettingsFileFailsWithItsLine) {
  TempFolder folder;
  arrangeLists(folder);
  writeFile(folder.file("my.cfg"), "back#102030\r\nali0Maybe\r\n");
  const Outcome run = runIn(folder, "--settings my.cfg lists/mix.m3u");
  EXPECT_EQ(run.exitStatus, 1);
  // Only the start is fixed: the text after the line number is not part of this test.
  EXPECT_TRUE(run.err.starts_with("brisko: settings: \"my.cfg\", line 2")) << run.err;
  // A broken settings file stops the run before any page is made.
  EXPECT_FALSE(fs::exists(folder.file("lists/mix.html")));
}

TEST(BriskoCommandLine, AFailedPlaylistIsReportedWithItsLineAndTheOthersAreMade) {
  TempFolder folder;
  arrangeLists(folder);
  writeFile(folder.file("lists/bad.m3u"), "#EXTINF:12,One\none.mp3\n#EXTINF:abc,Two\ntwo.mp3\n");
  // An old page beside the bad playlist must stay untouched: a failed playlist writes nothing over
  // it.
  writeFile(folder.file("lists/bad.html"), "old page");
  const Outcome run = runIn(folder, "lists");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "brisko: lists/bad.m3u:3: the length \"abc\" is not a number\n");
  EXPECT_EQ(readFile(folder.file("lists/bad.html")), "old page");
  // The other playlist in the folder is still made.
  EXPECT_TRUE(fs::exists(folder.file("lists/mix.html")));
  // The index lists only pages that were made, so bad.html is left out even though an old one
  // exists.
  const std::string index = readFile(folder.file("lists/index.html"));
  EXPECT_FALSE(contains(index, "bad.html"));
  EXPECT_TRUE(contains(index, "mix.html"));
}

// A name that holds a line break is shown escaped, so that a script reading
// the lines sees one line per page and per failure.
TEST(BriskoCommandLine, EveryLineAboutANameWithALineBreakIsOneLine) {
  TempFolder folder;
  arrangeLists(folder);
  // File names holding a real line break. The messages must show it as backslash-n.
  writeFile(folder.file("lists/bad\nname.m3u"), "#EXTINF:abc,Two\ntwo.mp3\n");
  writeFile(folder.file("lists/good\nname.m3u"), kShort);
  const Outcome run = runIn(folder, "-v lists");
  EXPECT_EQ(run.exitStatus, 1);
  // Sorted order puts "good\nname" before mix and the index last. The failing playlist's page is
  // not listed.
  EXPECT_EQ(run.out, "lists/good\\nname.html\nlists/mix.html\nlists/index.html\n");
  EXPECT_EQ(run.err, "brisko: lists/bad\\nname.m3u:1: the length \"abc\" is not a number\n");
  // The escaping is only in the messages: the page on disk has the real line break in its name.
  EXPECT_TRUE(fs::exists(folder.file("lists/good\nname.html")));
}

TEST(BriskoCommandLine, AnUnchangedPageKeepsItsTimeStamp) {
  TempFolder folder;
  arrangeLists(folder);
  // The first run writes both pages; their times are then set an hour back so a rewrite would be
  // noticed.
  ASSERT_EQ(runIn(folder, "lists").exitStatus, 0);
  const auto old = fs::file_time_type::clock::now() - 1h;
  for (const char* page : {"lists/mix.html", "lists/index.html"}) {
    fs::last_write_time(folder.file(page), old);
  }

  const Outcome again = runIn(folder, "-v lists");
  // Same playlists, same pages: verbose output marks each page unchanged, and neither time stamp
  // moves.
  EXPECT_EQ(again.out, "lists/mix.html (unchanged)\nlists/index.html (unchanged)\n");
  EXPECT_EQ(fs::last_write_time(folder.file("lists/mix.html")), old);
  EXPECT_EQ(fs::last_write_time(folder.file("lists/index.html")), old);

  // Adding a track changes both the playlist page and the index totals, so both are written again.
  writeFile(folder.file("lists/mix.m3u"), kMix + "#EXTINF:1,New\nnew.mp3\n");
  const Outcome changed = runIn(folder, "-v lists");
  EXPECT_EQ(changed.out, "lists/mix.html\nlists/index.html\n");
  EXPECT_NE(fs::last_write_time(folder.file("lists/mix.html")), old);
  // Lists lists/ after the rewrite, so a leftover temporary file from writing the pages would show
  // up.
  EXPECT_EQ(entriesOf(folder.file("lists")),
            (std::vector<std::string>{"index.html", "mix.html", "mix.m3u", "sub"}))
      << "no temporary file is left";
}

TEST(BriskoCommandLine, JsonOnStandardOutputCarriesNothingElse) {
  TempFolder folder;
  arrangeLists(folder);
  // Byte 0xE9 alone is not UTF-8. The expected JSON holds it as é, so the title must come out as
  // valid UTF-8. A length of -1 is an unknown length.
  writeFile(folder.file("lists/odd.m3u"), "#EXTINF:-1,Caf\xE9 stream\nhttp://radio/x\n");
  // "--json -" takes stdout, so the -v page names move to stderr, which the next checks confirm.
  const Outcome run = runIn(folder, "-v --json - lists/mix.m3u lists/odd.m3u");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "lists/mix.html\nlists/odd.html\n");
  // parse throws on any stray text around the JSON, so only JSON may be on stdout.
  const nlohmann::json json = nlohmann::json::parse(run.out);
  // An unknown length becomes null. It counts in unknownCount and adds nothing to totalSeconds:
  // 245 + 75 = 320 for mix, 0 for odd.
  const nlohmann::json expected = nlohmann::json::parse(R"({"playlists": [
    {"playlist": "lists/mix.m3u", "name": "mix", "count": 2, "totalSeconds": 320,
     "unknownCount": 0, "tracks": [
       {"number": 1, "title": "Nightjar - Morning", "length": 245, "location": "morning.mp3",
        "line": 2},
       {"number": 2, "title": "Nightjar - Salt", "length": 75, "location": "salt.mp3",
        "line": 4}]},
    {"playlist": "lists/odd.m3u", "name": "odd", "count": 1, "totalSeconds": 0,
     "unknownCount": 1, "tracks": [
       {"number": 1, "title": "Café stream", "length": null, "location": "http://radio/x",
        "line": 1}]}]})");
  EXPECT_EQ(json, expected) << json.dump(1);
}

TEST(BriskoCommandLine, JsonFileBesideThePages) {
  TempFolder folder;
  arrangeLists(folder);
  // With -r both playlists are read: mix first, then sub/short, so index 1 is the short playlist.
  const Outcome run = runIn(folder, "--json tracks.json -r lists");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(readFile(folder.file("tracks.json")));
  ASSERT_EQ(json["playlists"].size(), 2u);
  EXPECT_EQ(json["playlists"][1]["tracks"][0]["title"], "Lumen - Ferns");
}

TEST(BriskoCommandLine, CheckReportsFindingsAndWritesNoPage) {
  TempFolder folder;
  arrangeLists(folder);
  // here.mp3 exists, so only gone.mp3 is missing.
  writeFile(folder.file("lists/here.mp3"), "");
  writeFile(folder.file("lists/faults.m3u"),
            "#EXTINF:10,Here\nhere.mp3\n#EXTINF:-1,Gone\ngone.mp3\n#EXTINF:10,Again\nhere.mp3\n");
  const Outcome run =
      runIn(folder, "--check --text '#777777' --background '#888888' lists/faults.m3u");
  EXPECT_EQ(run.exitStatus, 1);
  // Option findings come first, under "options". Text on the default table colour #F2F2F2 gives
  // 4.0:1, and text on the given background gives 1.3:1; both are below the 4.5:1 limit. Then the
  // playlist findings follow in line order.
  EXPECT_EQ(run.out,
            "options: text on background is hard to read: #777777 on #888888 has a contrast of "
            "1.3:1, below 4.5:1\n"
            "options: text on table cells is hard to read: #777777 on #F2F2F2 has a contrast of "
            "4.0:1, below 4.5:1\n"
            "lists/faults.m3u:3: unknown length\n"
            "lists/faults.m3u:3: missing file \"lists/gone.mp3\"\n"
            "lists/faults.m3u:5: duplicate of line 1\n");
  EXPECT_EQ(run.err, "");
  // --check writes no page, even for a playlist with findings.
  EXPECT_FALSE(fs::exists(folder.file("lists/faults.html")));
}

TEST(BriskoCommandLine, CheckOfAGoodPlaylistSaysNothing) {
  TempFolder folder;
  arrangeLists(folder);
  writeFile(folder.file("lists/here.mp3"), "");
  writeFile(folder.file("lists/good.m3u"), "#EXTINF:10,Here\nhere.mp3\n");
  const Outcome run = runIn(folder, "--check lists/good.m3u");
  EXPECT_EQ(run.exitStatus, 0);
  // A playlist with no findings gives exit 0 and no output on either stream.
  EXPECT_EQ(run.out + run.err, "");
}

TEST(BriskoCommandLine, CheckFindsTheFaultsOfCorpusFiles) {
  TempFolder folder;
  // QUILLORA_CORPUS_DIR points at sample playlists. They are copied in, so the reports name them
  // without a folder.
  const std::string corpus = std::string(QUILLORA_CORPUS_DIR) + "/";
  for (const char* name : {"videojs__m3u8-parser__mediaSequence.m3u8",
                           "nightingale-media-player__nightingale-hacking__win_parse.pls"}) {
    fs::copy_file(corpus + name, folder.file(name));
  }
  const Outcome hls = runIn(folder, "--check videojs__m3u8-parser__mediaSequence.m3u8");
  EXPECT_EQ(hls.exitStatus, 1);
  EXPECT_TRUE(contains(hls.out,
                       "videojs__m3u8-parser__mediaSequence.m3u8:2: this is an HLS "
                       "streaming manifest"))
      << hls.out;
  const Outcome pls =
      runIn(folder, "--check nightingale-media-player__nightingale-hacking__win_parse.pls");
  EXPECT_EQ(pls.exitStatus, 1);
  EXPECT_TRUE(contains(pls.out, ":7: the length \"blah\" is not a number\n")) << pls.out;
  EXPECT_TRUE(contains(pls.out, ":20: NumberOfEntries=5 but the playlist has 4 entries\n"))
      << pls.out;
}

// --- Pages whose path is a symbolic link ----------------------------------------

const std::string kSecret = "SECRET\n";

struct LinkedPageCase : NamedCase {
  // Each link is created as folder/name pointing at the given target text, which is relative to
  // the link's own folder.
  std::vector<std::pair<std::string, std::string>> links;  // name, text
  std::string arguments;
  int exitStatus;
  std::string err;  // exact
  // The file that holds what the run wrote through a link, with a text it
  // holds; none when nothing may be written through one.
  std::pair<std::string, std::string> written;
};

class BriskoLinkedPageTest : public ::testing::TestWithParam<LinkedPageCase> {};

// A user who may write a folder that root's cron job runs brisko over plants
// mix.html -> /etc/shadow: a page brisko names is never written through a
// link, and one the user names only to a file of its kind that is there.
TEST_P(BriskoLinkedPageTest, ALinkIsWrittenThroughOnlyWhereTheUserNamedIt) {
  const LinkedPageCase& c = GetParam();
  TempFolder folder;
  arrangeLists(folder);
  // t.conf, real.html and real.json are the targets that the links may point at.
  writeFile(folder.file("t.conf"), kSecret);
  writeFile(folder.file("real.html"), "old page");
  writeFile(folder.file("real.json"), "old json");
  // create_symlink stores the target text as given. read_symlink below compares that same text, so
  // replacing a link with a file or another link is caught.
  for (const auto& [name, text] : c.links) fs::create_symlink(text, folder.file(name));

  const Outcome run = runIn(folder, c.arguments);

  EXPECT_EQ(run.exitStatus, c.exitStatus);
  EXPECT_EQ(run.err, c.err);
  // t.conf must be unchanged in every case, including the cases that succeed.
  EXPECT_EQ(readFile(folder.file("t.conf")), kSecret);
  for (const auto& [name, text] : c.links) {
    EXPECT_EQ(fs::read_symlink(folder.file(name)), text) << name;
  }
  if (c.written.first.empty()) {
    EXPECT_EQ(readFile(folder.file("real.html")), "old page");
    EXPECT_EQ(readFile(folder.file("real.json")), "old json");
  } else {
    EXPECT_TRUE(contains(readFile(folder.file(c.written.first)), c.written.second));
  }
}

// The reason given when a page that brisko names itself would go through a link: next to a
// playlist, or an index.
constexpr const char* kNeverThroughALink =
    "it is a symbolic link, and a file that the program names is never written through one\n";

INSTANTIATE_TEST_SUITE_P(
    Links, BriskoLinkedPageTest,
    ::testing::Values(
        LinkedPageCase{"pageBesideItsPlaylistToASecret",
                       {{"lists/mix.html", "../t.conf"}},
                       "lists/mix.m3u",
                       1,
                       "brisko: lists/mix.m3u: cannot write \"lists/mix.html\": " +
                           std::string(kNeverThroughALink),
                       {}},
        LinkedPageCase{"pageBesideItsPlaylistToAPage",
                       {{"lists/mix.html", "../real.html"}},
                       "lists/mix.m3u",
                       1,
                       "brisko: lists/mix.m3u: cannot write \"lists/mix.html\": " +
                           std::string(kNeverThroughALink),
                       {}},
        LinkedPageCase{"folderIndexToASecret",
                       {{"lists/index.html", "../t.conf"}},
                       "lists",
                       1,
                       "brisko: lists/index.html: cannot write \"lists/index.html\": " +
                           std::string(kNeverThroughALink),
                       {"lists/mix.html", "Nightjar"}},
        LinkedPageCase{"namedPageToAPage",
                       {{"page.html", "real.html"}},
                       "-o page.html lists/mix.m3u",
                       0,
                       "",
                       {"real.html", "Nightjar"}},
        LinkedPageCase{"namedPageToASecret",
                       {{"page.html", "t.conf"}},
                       "-o page.html lists/mix.m3u",
                       1,
                       "brisko: lists/mix.m3u: cannot write \"page.html\": it is a symbolic link "
                       "to \"t.conf\", which does not end in html or .htm\n",
                       {}},
        LinkedPageCase{"namedPageDangling",
                       {{"page.html", "new.html"}},
                       "-o page.html lists/mix.m3u",
                       1,
                       "brisko: lists/mix.m3u: cannot write \"page.html\": it is a symbolic link "
                       "to \"new.html\", which does not exist\n",
                       {}},
        LinkedPageCase{"namedJsonToJson",
                       {{"tracks.json", "real.json"}},
                       "--json tracks.json lists/mix.m3u",
                       0,
                       "",
                       {"real.json", "Nightjar"}},
        LinkedPageCase{"namedJsonToASecret",
                       {{"tracks.json", "t.conf"}},
                       "--json tracks.json lists/mix.m3u",
                       1,
                       "brisko: JSON: cannot write \"tracks.json\": it is a symbolic link to "
                       "\"t.conf\", which does not end in .json\n",
                       {}}),
    caseName);

// --- Links among the folders ----------------------------------------------------

// Every page under `folder`, as a path inside it, found without following a
// link: what a run really wrote.
std::vector<std::string> pagesUnder(const std::string& folder) {
  std::vector<std::string> pages;
  // recursive_directory_iterator does not follow directory links by default. Skipping link entries
  // as well means a page reached only through a link is not counted.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_symlink() && entry.path().extension() == ".html") {
      // Relative paths such as "sub/short.html" keep the result the same wherever the temporary
      // folder is.
      pages.push_back(fs::relative(entry.path(), folder).string());
    }
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

struct LoopCase : NamedCase {
  // Each link is made in "lists"; "<lists>" as the target stands for the absolute path of lists.
  std::vector<std::pair<std::string, std::string>> links;  // in "lists": name, text
  // Empty means no -o, and pages go next to the playlists.
  std::string output;                                      // -o, or none
};

class BriskoFolderLoopTest : public ::testing::TestWithParam<LoopCase> {};

// -r enters each folder once, by device and inode, whatever links lead back
// to it: one page per playlist, and the run ends.
TEST_P(BriskoFolderLoopTest, EachFolderIsEnteredOnce) {
  const LoopCase& c = GetParam();
  TempFolder folder;
  arrangeLists(folder);
  for (const auto& [name, text] : c.links) {
    // The target "<lists>" is swapped for an absolute path before the link is made; every other
    // target is used as written.
    fs::create_symlink(text == "<lists>" ? folder.file("lists") : text,
                       folder.file("lists/" + name));
  }
  // Adds "-o <output> " only when the case names an output folder.
  const Outcome run =
      runIn(folder, "-r " + (c.output.empty() ? std::string() : "-o " + c.output + " ") + "lists");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // A loop taken would show as extra pages or messages; none may appear.
  EXPECT_EQ(run.out + run.err, "");
  const std::string pages = folder.file(c.output.empty() ? "lists" : c.output);
  // Exactly the three pages of an arranged folder: no second copy under up/ or self/.
  EXPECT_EQ(pagesUnder(pages),
            (std::vector<std::string>{"index.html", "mix.html", "sub/short.html"}));
  const std::string index = readFile(pages + "/index.html");
  // The index must not link into a folder reached through up/ or self/.
  EXPECT_EQ(index.find("up/"), std::string::npos);
  EXPECT_EQ(index.find("self/"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, BriskoFolderLoopTest,
    ::testing::Values(
        LoopCase{"upAndSelf", {{"sub/up", ".."}, {"self", "."}}, ""},
        LoopCase{"upAlone", {{"sub/up", ".."}}, ""}, LoopCase{"selfAlone", {{"self", "."}}, ""},
        LoopCase{"absoluteLinkUp", {{"sub/up", "<lists>"}}, ""},
        LoopCase{"upAndSelfIntoAnOutputFolder", {{"sub/up", ".."}, {"self", "."}}, "site"}),
    caseName);

// A --watch run in a folder, ended by a signal.
class Watching {
 public:
  // The ChildSetup is built by a lambda that is called at once, so the member is initialised from
  // a finished setup. Capturing by reference is fine because the lambda runs inside the
  // constructor.
  Watching(const TempFolder& folder, std::vector<std::string> arguments, std::string errFile)
      : child_([&] {
          ChildSetup setup;
          setup.program = kBrisko;
          setup.arguments = std::move(arguments);
          setup.workingFolder = folder.path().string();
          // Stream 2, standard error, goes to errFile so the tests can wait for messages in it.
          setup.streams[2] = StandardStream::file(std::move(errFile));
          setup.environment = {"XDG_CONFIG_HOME=" + folder.file(".config")};
          return setup;
        }()) {}
  ChildProcess& child() { return child_; }

 private:
  ChildProcess child_;
};

// Writes `bytes` as an editor saves: a new file renamed over the old one.
void saveByRename(const std::string& path, const std::string& bytes) {
  // The temporary name ends in .swp inside the same folder, so the rename replaces the playlist
  // with a new file instead of changing the old one in place.
  writeFile(path + ".swp", bytes);
  fs::rename(path + ".swp", path);
}

bool pageHolds(const std::string& page, const std::string& text) {
  // Waits up to 10 seconds for the page to exist and hold the text, because a watching run remakes
  // pages some time after a change.
  return waitUntil([&] { return fs::exists(page) && contains(readFile(page), text); }, 10s);
}

TEST(BriskoWatch, RemakesThePageOnEverySaveAndEndsCleanlyOnSigterm) {
  TempFolder folder;
  TempFolder logs;
  arrangeLists(folder);
  // Logs go to a second folder, so the err file never shows up among the entries of the watched
  // folder.
  Watching watch(folder, {"--watch", "-r", "lists"}, logs.file("err"));
  // The first pages are made at start, before any change.
  ASSERT_TRUE(pageHolds(folder.file("lists/mix.html"), "Morning"));

  // A save by rename replaces the watched file. The watcher must notice the new file, not only
  // writes to the old one.
  saveByRename(folder.file("lists/mix.m3u"), "#EXTINF:5,Renamed Save\nr.mp3\n");
  EXPECT_TRUE(pageHolds(folder.file("lists/mix.html"), "Renamed Save"));
  writeFile(folder.file("lists/mix.m3u"), "#EXTINF:5,Written In Place\nw.mp3\n");
  EXPECT_TRUE(pageHolds(folder.file("lists/mix.html"), "Written In Place"));
  // A new playlist joins the index.
  writeFile(folder.file("lists/sub/new.m3u"), "#EXTINF:5,Brand New\nn.mp3\n");
  EXPECT_TRUE(pageHolds(folder.file("lists/sub/new.html"), "Brand New"));
  EXPECT_TRUE(pageHolds(folder.file("lists/index.html"), "sub/new.html"));
  // A folder moved in whole, with a playlist in a folder of its own.
  fs::create_directories(folder.file("incoming/deep"));
  writeFile(folder.file("incoming/deep/moved.m3u"), "#EXTINF:5,Moved In\nm.mp3\n");
  // The folder is moved in whole, with a nested folder already in it. Its playlist must be found
  // without a change inside it.
  fs::rename(folder.file("incoming"), folder.file("lists/incoming"));
  EXPECT_TRUE(pageHolds(folder.file("lists/incoming/deep/moved.html"), "Moved In"));
  EXPECT_TRUE(pageHolds(folder.file("lists/index.html"), "incoming/deep/moved.html"));
  // After the move, a change inside the moved folder must still be watched.
  writeFile(folder.file("lists/incoming/deep/moved.m3u"), "#EXTINF:5,Edited There\nm.mp3\n");
  EXPECT_TRUE(pageHolds(folder.file("lists/incoming/deep/moved.html"), "Edited There"));

  // A failed remake is reported; the last good page stays and watching goes on.
  writeFile(folder.file("lists/mix.m3u"), "#EXTINF:x,Broken\nb.mp3\n");
  ASSERT_TRUE(waitUntil([&] { return contains(readFile(logs.file("err")), "mix.m3u:1"); }, 10s));
  EXPECT_TRUE(contains(readFile(folder.file("lists/mix.html")), "Written In Place"));
  saveByRename(folder.file("lists/mix.m3u"), "#EXTINF:5,Mended\nm.mp3\n");
  EXPECT_TRUE(pageHolds(folder.file("lists/mix.html"), "Mended"));

  // SIGTERM must end the run with exit 0.
  watch.child().signal(SIGTERM);
  const std::optional<ChildEnd> end = watch.child().waitFor(10s);
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->exitStatus, 0);
  // Nothing else may be left in the folder, such as a .swp or temporary page. The moved "incoming"
  // folder stays.
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"lists", "notes.txt"}));
  EXPECT_EQ(entriesOf(folder.file("lists")),
            (std::vector<std::string>{"incoming", "index.html", "mix.html", "mix.m3u", "sub"}));
}

// "." is the folder named; its normal form ends in "/".
TEST(BriskoWatch, TheWorkingFolderTakesNewPlaylistsAndFolders) {
  TempFolder folder;
  TempFolder logs;
  // The watched folder is the working folder itself, given as ".".
  writeFile(folder.file("mix.m3u"), kMix);
  Watching watch(folder, {"--watch", "-r", "."}, logs.file("err"));
  ASSERT_TRUE(pageHolds(folder.file("index.html"), "mix.html"));

  writeFile(folder.file("new.m3u"), "#EXTINF:5,Brand New\nn.mp3\n");
  EXPECT_TRUE(pageHolds(folder.file("new.html"), "Brand New"));
  EXPECT_TRUE(pageHolds(folder.file("index.html"), "new.html"));
  // The playlist is moved into a new folder inside a second temporary folder, and then that whole
  // folder is moved in.
  TempFolder incoming;
  writeFile(incoming.file("moved.m3u"), "#EXTINF:5,Moved In\nm.mp3\n");
  fs::create_directories(incoming.file("deep"));
  fs::rename(incoming.file("moved.m3u"), incoming.file("deep/moved.m3u"));
  fs::rename(incoming.file("deep"), folder.file("deep"));
  EXPECT_TRUE(pageHolds(folder.file("deep/moved.html"), "Moved In"));
  EXPECT_TRUE(pageHolds(folder.file("index.html"), "deep/moved.html"));

  watch.child().signal(SIGTERM);
  const std::optional<ChildEnd> end = watch.child().waitFor(10s);
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->exitStatus, 0);
  // Nothing may be reported during a run in the working folder.
  EXPECT_EQ(readFile(logs.file("err")), "");
}

// Links back up that appear while watching are not entered either: a new
// playlist still gets one page, and the index names no page twice.
TEST(BriskoWatch, ANewLinkBackUpAddsNoFolder) {
  TempFolder folder;
  TempFolder logs;
  arrangeLists(folder);
  // A link back up exists before the watch starts, and more are added while it runs.
  fs::create_symlink("..", folder.file("lists/sub/up"));
  Watching watch(folder, {"--watch", "-r", "lists"}, logs.file("err"));
  ASSERT_TRUE(pageHolds(folder.file("lists/index.html"), "sub/short.html"));

  // Links to the same folder and to the top appear during the watch, inside the incoming folder
  // that is moved in.
  fs::create_symlink(".", folder.file("lists/self"));
  fs::create_directories(folder.file("incoming/deep"));
  fs::create_symlink("../..", folder.file("incoming/deep/top"));
  writeFile(folder.file("incoming/deep/moved.m3u"), "#EXTINF:5,Moved In\nm.mp3\n");
  fs::rename(folder.file("incoming"), folder.file("lists/incoming"));
  ASSERT_TRUE(pageHolds(folder.file("lists/index.html"), "incoming/deep/moved.html"));
  writeFile(folder.file("lists/sub/new.m3u"), "#EXTINF:5,Brand New\nn.mp3\n");
  // A playlist added after the links must still get one page.
  ASSERT_TRUE(pageHolds(folder.file("lists/index.html"), "sub/new.html"));

  watch.child().signal(SIGTERM);
  const std::optional<ChildEnd> end = watch.child().waitFor(10s);
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->exitStatus, 0);
  EXPECT_EQ(readFile(logs.file("err")), "");
  // The pages really written, found without following links: each playlist exactly once.
  EXPECT_EQ(pagesUnder(folder.file("lists")),
            (std::vector<std::string>{"incoming/deep/moved.html", "index.html", "mix.html",
                                      "sub/new.html", "sub/short.html"}));
  const std::string index = readFile(folder.file("lists/index.html"));
  // The index must name no page reached through any of the three links.
  for (const char* through : {"up/", "self/", "top/"}) {
    EXPECT_EQ(index.find(through), std::string::npos) << through;
  }
}

TEST(BriskoWatch, AVanishingPlaylistIsReportedAndItsPageStays) {
  TempFolder folder;
  TempFolder logs;
  arrangeLists(folder);
  // One named playlist, not a folder.
  Watching watch(folder, {"--watch", "lists/mix.m3u"}, logs.file("err"));
  ASSERT_TRUE(pageHolds(folder.file("lists/mix.html"), "Morning"));

  fs::remove(folder.file("lists/mix.m3u"));
  ASSERT_TRUE(
      waitUntil([&] { return contains(readFile(logs.file("err")), "the playlist is gone"); }, 10s));
  // The whole error stream is exactly one line: the page of the vanished playlist stays.
  EXPECT_EQ(readFile(logs.file("err")),
            "brisko: lists/mix.m3u: the playlist is gone; its page stays as it was\n");
  EXPECT_TRUE(contains(readFile(folder.file("lists/mix.html")), "Morning"));

  // The playlist made again at the same path is followed again.
  writeFile(folder.file("lists/mix.m3u"), "#EXTINF:5,Back Again\nb.mp3\n");
  EXPECT_TRUE(pageHolds(folder.file("lists/mix.html"), "Back Again"));

  // SIGINT ends the run with exit 0, as SIGTERM does.
  watch.child().signal(SIGINT);
  const std::optional<ChildEnd> end = watch.child().waitFor(10s);
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->exitStatus, 0);
}

// A folder named that is removed and made again is followed again, and
// pages removed under the watcher (the output folder deleted) are made again
// with their index, which links no page that is gone.
TEST(BriskoWatch, FoldersRemovedAndMadeAgainAreFollowed) {
  TempFolder folder;
  TempFolder logs;
  arrangeLists(folder);
  // Pages go to site, so removing the playlists and removing the pages can be tested apart.
  Watching watch(folder, {"--watch", "-o", "site", "lists"}, logs.file("err"));
  ASSERT_TRUE(pageHolds(folder.file("site/index.html"), "mix.html"));

  // Removing the named folder counts as its playlists being gone; the run keeps watching.
  fs::remove_all(folder.file("lists"));
  ASSERT_TRUE(
      waitUntil([&] { return contains(readFile(logs.file("err")), "the playlist is gone"); }, 10s));
  fs::create_directories(folder.file("lists"));
  writeFile(folder.file("lists/mix.m3u"), "#EXTINF:5,Back Again\nb.mp3\n");
  EXPECT_TRUE(pageHolds(folder.file("site/mix.html"), "Back Again"));
  writeFile(folder.file("lists/new.m3u"), "#EXTINF:5,Brand New\nn.mp3\n");
  EXPECT_TRUE(pageHolds(folder.file("site/new.html"), "Brand New"));
  EXPECT_TRUE(pageHolds(folder.file("site/index.html"), "new.html"));

  // The output folder is deleted while the run watches; the next change remakes the changed page.
  fs::remove_all(folder.file("site"));
  saveByRename(folder.file("lists/new.m3u"), "#EXTINF:5,Edited\nn.mp3\n");
  EXPECT_TRUE(pageHolds(folder.file("site/new.html"), "Edited"));
  // The index and the page of the unchanged playlist are made again too.
  EXPECT_TRUE(pageHolds(folder.file("site/index.html"), "mix.html"));
  EXPECT_TRUE(fs::exists(folder.file("site/mix.html")));

  watch.child().signal(SIGTERM);
  const std::optional<ChildEnd> end = watch.child().waitFor(10s);
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->exitStatus, 0);
}

TEST(BriskoWatch, TwoWatchersOfOneFolderLoseNoPage) {
  TempFolder folder;
  TempFolder logs;
  arrangeLists(folder);
  // Two runs write the same pages at the same time.
  Watching first(folder, {"--watch", "lists"}, logs.file("first"));
  Watching second(folder, {"--watch", "lists"}, logs.file("second"));
  ASSERT_TRUE(pageHolds(folder.file("lists/index.html"), "mix.html"));

  // 20 saves by rename, 10ms apart, so the two watchers' remakes overlap.
  for (int i = 0; i < 20; ++i) {
    saveByRename(folder.file("lists/mix.m3u"), "#EXTINF:5,Save " + std::to_string(i) + "\nx.mp3\n");
    std::this_thread::sleep_for(10ms);
  }
  // The last save must win: both runs finish with the last contents.
  EXPECT_TRUE(pageHolds(folder.file("lists/mix.html"), "Save 19"));
  for (Watching* watch : {&first, &second}) {
    watch->child().signal(SIGTERM);
    const std::optional<ChildEnd> end = watch->child().waitFor(10s);
    ASSERT_TRUE(end && end->exited);
    EXPECT_EQ(end->exitStatus, 0);
  }
  // Neither run may report anything.
  EXPECT_EQ(readFile(logs.file("first")) + readFile(logs.file("second")), "");
  // No leftover temporary file from either run, and no page is lost.
  EXPECT_EQ(entriesOf(folder.file("lists")),
            (std::vector<std::string>{"index.html", "mix.html", "mix.m3u", "sub"}));
}

}  // namespace
}  // namespace quillora
