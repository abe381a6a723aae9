#include "fastcompile/ArgumentsRun.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "compiler/CompilePage.h"
#include "compiler/FileTypes.h"
#include "compiler/PageColors.h"
#include "compiler/PlaylistTotals.h"
#include "compiler/check/ColorContrast.h"
#include "compiler/check/PlaylistCheck.h"
#include "compiler/pages/IndexPage.h"
#include "compiler/pages/ModernPageWriter.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/pages/StyledPage.h"
#include "compiler/tags/TagCacheLocation.h"
#include "compiler/tags/TagCheck.h"
#include "compiler/text/LineWriter.h"
#include "fastcompile/PageJobs.h"
#include "fastcompile/RunPlatform.h"
#include "fastcompile/TrackJson.h"
#include "messages/RunMessages.h"
#include "platform/FileChanges.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

namespace quillora {

namespace {

// How long a watch waits for a save to settle: editors write, rename and
// change modes in quick succession.
constexpr std::chrono::milliseconds kQuietTime{200};

// Standard output as the sink of "--json -".
class StreamSink : public ByteSink {
 public:
  StreamSink(std::ostream& out, std::string what) : out_(out), what_(std::move(what)) {}
  void write(std::string_view bytes) override {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out_) fail();
  }
  void commit() override {
    out_.flush();
    if (!out_) fail();
  }

 private:
  [[noreturn]] void fail() { throw FileError("cannot write " + what_ + " to standard output"); }

  std::ostream& out_;
  std::string what_;
};

// A playlist read from standard input, held whole: a modern page reads it twice.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, bytes_.size());
    std::copy_n(bytes_.data(), count, buffer);
    bytes_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view bytes_;
};

// The files of a run, where "-" stands for standard input and output: the
// playlist read from standard input under `inputName`, and the page named
// `outputName` written to standard output as it is made (no replacement).
class StandardStreams : public FileAccess {
 public:
  StandardStreams(FileAccess& files, std::ostream& out) : files_(files), out_(out) {}
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override {
    if (input_ && path == input_->first) return std::make_unique<StringSource>(input_->second);
    return files_.openForReading(path);
  }
  std::unique_ptr<ByteSink> openForReplacing(const std::string& path, Durability durability,
                                             const LinkRule& links) override {
    if (output_ && path == *output_) return std::make_unique<StreamSink>(out_, "the page");
    return files_.openForReplacing(path, durability, links);
  }
  void readInput(const std::string& name, std::string bytes) {
    input_.emplace(name, std::move(bytes));
  }
  void writeOutput(const std::string& name) { output_ = name; }

 private:
  FileAccess& files_;
  std::ostream& out_;
  std::optional<std::pair<std::string, std::string>> input_;
  std::optional<std::string> output_;
};

// The type of a playlist by its first bytes, for one read from standard
// input without --type: XML playlists by their root element, PLS by its
// section, a CUE sheet by its first command; anything else is M3U.
std::string_view sniffedType(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string head(bytes.substr(0, 4096));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto has = [&](std::string_view text) { return head.find(text) != std::string::npos; };
  const std::string_view start = std::string_view(head).substr(
      head.find_first_not_of(" \t\r\n") == std::string::npos ? head.size()
                                                             : head.find_first_not_of(" \t\r\n"));
  if (start.starts_with("[playlist]")) return "pls";
  if (has("<playlist") && has("xspf")) return "xspf";
  if (has("<smil") || has("<?wpl")) return "wpl";
  if (has("<asx")) return "asx";
  if (has("<winampxml")) return "b4s";
  for (const std::string_view command : {"file ", "rem ", "performer ", "title ", "track "}) {
    if (start.starts_with(command)) return "cue";
  }
  return "m3u";
}

// JSON files by their names: --json FILE may be a symbolic link to one only.
bool isJsonPath(std::string_view path) { return endsWithIgnoringCase(path, ".json"); }
constexpr FileKind kJsonFiles{isJsonPath, "does not end in .json"};

// What a batch of changes asks to be made again.
struct Remake {
  std::set<std::size_t> jobs;
  bool settings = false;  // the settings file changed: every page
};

class Run {
 public:
  Run(const BriskoOptions& options, Folders& folders, Console& console, std::ostream& out)
      : options_(options), folders_(folders), console_(console), out_(out) {}

  ArgumentsExit start();

 private:
  bool loadSettings();
  void makeAll();
  bool makePage(std::size_t job, std::size_t done, std::size_t total);
  void writeIndexes(const std::set<std::size_t>& which);
  void writeIndex(const std::string& savePath, const std::string& title,
                  const std::vector<IndexEntry>& entries);
  void writeJson();
  void checkAll();
  ArgumentsExit watch();
  Remake sortOutChanges(const std::vector<std::string>& changed);
  void folderChanged(const std::string& path, const std::string& normal,
                     std::set<std::size_t>& jobs);
  void addNewInFolders(const std::string& path, const std::string& normal,
                       std::set<std::size_t>& jobs);
  void addNewFolder(std::size_t index, const std::string& folder, std::set<std::size_t>& jobs);
  void awaitReturnOf(const std::string& folder);
  std::optional<std::size_t> indexHolding(const std::string& path, const std::string& normal);
  std::optional<std::size_t> addFoundPlaylist(std::size_t index, const std::string& path);
  void remake(Remake what);
  void watchFolder(const std::string& folder);
  void showProgressOf(std::size_t job, std::size_t done, std::size_t total);
  std::optional<std::string> makeFolderFor(const std::string& savePath);
  TagReader* tagReader();
  void sayTagWarning();

  const BriskoOptions& options_;
  RunPlatform run_;
  Folders& folders_;
  Console& console_;
  std::ostream& out_;
  StandardStreams streams_{run_, out_};
  std::string standardOutputPage_;  // the page's name when it goes to standard output
  PageSettings settings_;
  std::string settingsPath_;  // the file the settings came from, if any
  PagePlan plan_;
  // Per job: the totals of its last good page, for its folder's index.
  std::vector<std::optional<PlaylistTotals>> totals_;
  std::set<std::size_t> gone_;  // jobs whose playlist has vanished
  bool failed_ = false;
  std::unique_ptr<FileChanges> changes_;
  std::set<std::string> watched_;    // normal paths of the folders watched
  std::unique_ptr<TagReader> tags_;  // opened when the first page asks for tags
};

TagReader* Run::tagReader() {
  if (!settings_.tags) return nullptr;
  if (!tags_) {
    tags_ = makeTagReader(run_, options_.noCache ? TagCacheUse::Off : TagCacheUse::Kept);
  }
  return tags_.get();
}

// Trouble with the tag cache never fails a page: it is told once.
void Run::sayTagWarning() {
  if (!tags_) return;
  if (const std::optional<std::string> warning = tags_->takeWarning()) console_.fail(*warning);
}

void Run::watchFolder(const std::string& folder) {
  try {
    changes_->watchFolder(folder);
    watched_.insert(normalPath(folders_, folder));
  } catch (const FileError& failure) {
    console_.fail(failure.what());
  }
}

bool Run::loadSettings() {
  SettingsValues values;
  std::string path;
  if (options_.settingsFile) {
    path = *options_.settingsFile;
  } else {
    try {
      path = settingsFileFor(run_);
    } catch (const FileError& error) {
      console_.fail("settings: " + std::string(error.what()));
      return false;
    }
  }
  if (options_.settingsFile || run_.fileExists(path)) {
    const SettingsReadResult read = readSettings(run_, path, values, SwatchLines::Skip);
    if (!read.complete()) {
      console_.fail("settings: " + read.message);
      return false;
    }
    settingsPath_ = path;
  }
  PageSettings page = values.page;
  // Colours never chosen (no file, or a file saved before they were) take
  // the documented defaults; options win over both.
  for (std::size_t row = 0; row < kPageColors.size(); ++row) {
    const PageColor& color = kPageColors[row];
    std::string& value = page.*color.field;
    if (const std::optional<std::string>& option = options_.colors[row]) {
      value = *option;
    } else if (value == color.placeholder || value.empty()) {
      value = color.fallback;
    }
  }
  if (options_.align) page.tableAlign = *options_.align;
  if (options_.style) page.style = *options_.style;
  if (options_.startTimes) page.startTimes = true;
  if (options_.tags) page.tags = true;
  if (options_.links) page.links = true;
  settings_ = page;
  return true;
}

void Run::showProgressOf(std::size_t job, std::size_t done, std::size_t total) {
  const PathStatus playlist = folders_.status(plan_.jobs[job].listPath);
  // A modern page reads its playlist twice: once for the totals.
  const double expected =
      playlist.kind != PathKind::File
          ? 0.0
          : static_cast<double>(playlist.size) * (needsTotals(settings_.style) ? 2 : 1);
  const std::string name = plan_.jobs[job].listPath;
  run_.resetBytesRead();
  run_.onRead([this, done, total, name, expected](std::uint64_t bytes) {
    console_.progress(done, total, name, expected > 0 ? static_cast<double>(bytes) / expected : 0);
  });
  console_.progress(done, total, name, 0);
}

// Pages under -o go into folders of the playlists' folders' names. Returns
// why the folder of `savePath` cannot be made: the page fails with that
// reason, which its own writing would lose ("No such file or directory"
// where the truth is a read-only file system).
std::optional<std::string> Run::makeFolderFor(const std::string& savePath) {
  if (!options_.output) return std::nullopt;
  try {
    folders_.createFolders(folderOf(savePath));
  } catch (const FileError& error) {
    return error.what();
  }
  return std::nullopt;
}

bool Run::makePage(std::size_t job, std::size_t done, std::size_t total) {
  const PageJob& page = plan_.jobs[job];
  PageSettings settings = settings_;
  settings.listPath = page.listPath;
  settings.savePath = page.savePath;
  if (const std::optional<std::string> problem = makeFolderFor(page.savePath)) {
    console_.fail(page.listPath + ": " + *problem);
    return false;
  }
  showProgressOf(job, done, total);
  // Links to the media go from the page's folder to the playlist's: both
  // paths must be absolute, or both relative, for the one to reach the other.
  PageSettings compiled = settings;
  if (settings.links && settings.listPath.starts_with('/') != settings.savePath.starts_with('/')) {
    compiled.listPath = folders_.absolute(settings.listPath);
    compiled.savePath = folders_.absolute(settings.savePath);
  }
  const CompileResult result =
      compilePage(compiled, kBriskoFooterStyle, streams_, page.namedBy, tagReader());
  run_.onRead(nullptr);
  sayTagWarning();
  if (result.outcome != CompileOutcome::Finished) {
    console_.fail(consoleFailureLine(settings, result));
    return false;
  }
  if (options_.verbose && page.savePath == standardOutputPage_) {
    console_.say(std::string(kStandardStream));
  } else if (options_.verbose) {
    console_.say(run_.lastPageKept() ? page.savePath + " (unchanged)" : page.savePath);
  }
  // The index shows each page's totals, counted as the page was written.
  if (page.index) totals_[job] = result.totals;
  return true;
}

void Run::makeAll() {
  const std::size_t total = plan_.jobs.size();
  for (std::size_t job = 0; job < total; ++job) {
    if (!makePage(job, job, total)) failed_ = true;
  }
  std::set<std::size_t> all;
  for (std::size_t i = 0; i < plan_.indexes.size(); ++i) all.insert(i);
  writeIndexes(all);
}

void Run::writeIndexes(const std::set<std::size_t>& which) {
  for (const std::size_t index : which) {
    std::vector<IndexEntry> entries;
    const FolderIndex& folder = plan_.indexes[index];
    // A playlist's path inside the folder tells pages of one name apart.
    const std::string inFolder = folder.folder.ends_with('/') ? folder.folder : folder.folder + "/";
    for (std::size_t job = 0; job < plan_.jobs.size(); ++job) {
      const PageJob& page = plan_.jobs[job];
      if (page.index != index || !totals_[job]) continue;
      const std::string place = page.listPath.starts_with(inFolder)
                                    ? page.listPath.substr(inFolder.size())
                                    : page.listPath;
      entries.push_back(
          {playlistName(*totals_[job], page.listPath), page.link, *totals_[job], place});
    }
    writeIndex(folder.savePath, folder.title, entries);
  }
  if (!plan_.topIndex || which.empty()) return;
  // One row per folder, with the totals of its pages.
  std::vector<IndexEntry> folders;
  for (std::size_t index = 0; index < plan_.indexes.size(); ++index) {
    PlaylistTotals sum;
    for (std::size_t job = 0; job < plan_.jobs.size(); ++job) {
      if (plan_.jobs[job].index == index && totals_[job]) sum.add(*totals_[job]);
    }
    const FolderIndex& folder = plan_.indexes[index];
    folders.push_back({nameOf(folderOf(folder.link)), folder.link, sum, ""});
  }
  std::string top = normalPath(folders_, *options_.output);
  while (top.size() > 1 && top.ends_with('/')) top.pop_back();
  writeIndex(*plan_.topIndex, "Playlists in " + nameOf(top), folders);
}

void Run::writeIndex(const std::string& savePath, const std::string& title,
                     const std::vector<IndexEntry>& entries) {
  if (const std::optional<std::string> problem = makeFolderFor(savePath)) {
    console_.fail(savePath + ": " + *problem);
    failed_ = true;
    return;
  }
  try {
    std::unique_ptr<ByteSink> sink =
        run_.openForReplacing(savePath, Durability::Normal, {.namedBy = NamedBy::Program});
    LineWriter out(*sink, 64 * 1024);
    writeIndexPage(out, settings_, title, entries);
    out.commit();
    if (options_.verbose) {
      console_.say(run_.lastPageKept() ? savePath + " (unchanged)" : savePath);
    }
  } catch (const std::exception& error) {
    console_.fail(savePath + ": " + error.what());
    failed_ = true;
  }
}

void Run::writeJson() {
  if (!options_.json) return;
  try {
    std::unique_ptr<ByteSink> sink = *options_.json == "-"
                                         ? std::make_unique<StreamSink>(out_, "the JSON")
                                         : run_.openForReplacing(*options_.json, Durability::Normal,
                                                                 {NamedBy::User, kJsonFiles});
    TrackJson json(std::move(sink), tagReader());
    // A playlist that cannot be read gets its "error" in the JSON; the
    // check or the page of the same run has reported it already.
    for (const PageJob& job : plan_.jobs) json.addPlaylist(streams_, job.listPath);
    json.finish();
    sayTagWarning();
  } catch (const std::exception& error) {
    console_.fail("JSON: " + std::string(error.what()));
    failed_ = true;
  }
}

void Run::checkAll() {
  const std::string source = settingsPath_.empty() ? "options" : settingsPath_;
  for (const HardToRead& pair : hardToReadPairs(settings_)) {
    for (const ColorPair& colors : kColorPairs) {
      if (colors.name != pair.pair) continue;
      console_.say(source + ": " + std::string(pair.pair) + " is hard to read: " +
                   settings_.*colors.text + " on " + settings_.*colors.background +
                   " has a contrast of " + ratioText(pair.ratio) + ", below 4.5:1");
      failed_ = true;
    }
  }
  const std::size_t total = plan_.jobs.size();
  for (std::size_t job = 0; job < total; ++job) {
    const std::string& path = plan_.jobs[job].listPath;
    showProgressOf(job, job, total);
    const auto say = [&](const Finding& finding) {
      console_.say(path + ":" + std::to_string(finding.line) + ": " + finding.message);
    };
    TagReader* const tags = tagReader();
    const std::uint64_t found = tags != nullptr ? checkPlaylistWithTags(run_, path, *tags, say)
                                                : checkPlaylist(run_, path, say);
    run_.onRead(nullptr);
    sayTagWarning();
    if (found != 0) failed_ = true;
  }
}

std::optional<std::size_t> Run::addFoundPlaylist(std::size_t index, const std::string& path) {
  // Compared in their normal forms: a folder made again is watched through
  // the path its parent's change gave ("./lists").
  const std::string relative =
      relativePath(normalPath(folders_, path), normalPath(folders_, plan_.indexes[index].folder));
  if (relative.empty() || relative.starts_with("..")) return std::nullopt;
  // Known already: its folder went away and came back.
  const std::string normal = normalPath(folders_, path);
  for (std::size_t job = 0; job < plan_.jobs.size(); ++job) {
    if (normalPath(folders_, plan_.jobs[job].listPath) == normal) return job;
  }
  plan_.jobs.push_back(folderJob(plan_, index, relative));
  totals_.emplace_back();
  return plan_.jobs.size() - 1;
}

Remake Run::sortOutChanges(const std::vector<std::string>& changed) {
  std::map<std::string, std::vector<std::size_t>> jobsOf;
  for (std::size_t job = 0; job < plan_.jobs.size(); ++job) {
    jobsOf[normalPath(folders_, plan_.jobs[job].listPath)].push_back(job);
  }
  Remake what;
  for (const std::string& path : changed) {
    const std::string normal = normalPath(folders_, path);
    if (!settingsPath_.empty() && normal == normalPath(folders_, settingsPath_)) {
      what.settings = true;
    } else if (auto known = jobsOf.find(normal); known != jobsOf.end()) {
      what.jobs.insert(known->second.begin(), known->second.end());
    } else if (watched_.contains(normal)) {
      folderChanged(path, normal, what.jobs);
    } else {
      addNewInFolders(path, normal, what.jobs);
    }
  }
  return what;
}

// A watched folder itself: the kernel lost track of its changes, or it went
// away. Anything in it may have changed; it is watched again if it is back,
// and while it is gone the folder above it is watched for its return.
void Run::folderChanged(const std::string& path, const std::string& normal,
                        std::set<std::size_t>& jobs) {
  for (std::size_t job = 0; job < plan_.jobs.size(); ++job) {
    if (normalPath(folders_, folderOf(plan_.jobs[job].listPath)) == normal) jobs.insert(job);
  }
  if (!isFolder(folders_, path)) {
    awaitReturnOf(path);
    return;
  }
  watchFolder(path);
  // Made again: what was saved in it before it was watched is looked for.
  // It may have its old inode again, so it is looked through afresh.
  std::optional<std::size_t> index = indexHolding(path, normal);
  for (std::size_t i = 0; i < plan_.indexes.size(); ++i) {
    if (normalPath(folders_, plan_.indexes[i].folder) == normal) index = i;
  }
  if (!index) return;
  VisitedFolders fresh;
  FoundPlaylists found;
  findPlaylists(folders_, path, "", options_.recursive, found, fresh);
  for (const std::string& inside : found.folders) {
    if (inside != path) watchFolder(inside);
  }
  for (const std::string& problem : found.problems) console_.fail(problem);
  for (const FoundPlaylist& playlist : found.playlists) {
    if (const auto job = addFoundPlaylist(*index, playlist.listPath)) jobs.insert(*job);
  }
}

void Run::awaitReturnOf(const std::string& folder) {
  std::string above = folderOf(folder);
  while (!isFolder(folders_, above) && folderOf(above) != above) above = folderOf(above);
  if (!watched_.contains(normalPath(folders_, above))) watchFolder(above);
}

// The first folder named that `path` is in: directly, or with -r at any depth.
std::optional<std::size_t> Run::indexHolding(const std::string& path, const std::string& normal) {
  const std::string parent = normalPath(folders_, folderOf(path));
  for (std::size_t index = 0; index < plan_.indexes.size(); ++index) {
    const std::string folder = normalPath(folders_, plan_.indexes[index].folder);
    // The normal form of "." or "music/." ends in "/" already.
    const std::string within = folder.ends_with('/') ? folder : folder + "/";
    const bool inside = options_.recursive ? (normal + "/").starts_with(within) : parent == folder;
    if (inside && normal != folder) return index;
  }
  return std::nullopt;
}

// A new playlist (or, with -r, a new folder) in a folder named.
void Run::addNewInFolders(const std::string& path, const std::string& normal,
                          std::set<std::size_t>& jobs) {
  const std::optional<std::size_t> index = indexHolding(path, normal);
  if (!index) return;
  const PathKind kind = folders_.status(path).kind;
  if (kind == PathKind::Folder) {
    // Hidden folders hold other programs' things, as in the first run.
    if (options_.recursive && !nameOf(path).starts_with('.')) addNewFolder(*index, path, jobs);
  } else if (kind != PathKind::Missing && playlistTypeOf(nameOf(path)) != PlaylistType::Unknown) {
    if (const auto job = addFoundPlaylist(*index, path)) jobs.insert(*job);
  }
}

void Run::addNewFolder(std::size_t index, const std::string& folder, std::set<std::size_t>& jobs) {
  VisitedFolders& visited = plan_.indexes[index].visited;
  // A new link to a folder watched already (lib/sub/up -> ..) adds nothing.
  if (const std::optional<FileId> id = folders_.status(folder).id;
      id && visited.entered(folders_, *id)) {
    return;
  }
  // Watched before it is looked through, so no playlist saved in between is
  // missed; looked through as the first run did.
  watchFolder(folder);
  FoundPlaylists found;
  findPlaylists(folders_, folder, "", true, found, visited);
  for (const std::string& inside : found.folders) watchFolder(inside);
  for (const std::string& problem : found.problems) console_.fail(problem);
  for (const FoundPlaylist& playlist : found.playlists) {
    if (const auto job = addFoundPlaylist(index, playlist.listPath)) jobs.insert(*job);
  }
}

void Run::remake(Remake what) {
  if (what.settings) {
    if (!loadSettings()) return;  // the last good pages stay
    for (std::size_t job = 0; job < plan_.jobs.size(); ++job) what.jobs.insert(job);
  }
  // Pages removed under the watcher (the output folder deleted) are made
  // again with their index, so that it links no page that is gone.
  for (std::size_t job = 0; job < plan_.jobs.size(); ++job) {
    if (totals_[job] && !exists(folders_, plan_.jobs[job].savePath)) what.jobs.insert(job);
  }
  std::set<std::size_t> indexes;
  std::size_t done = 0;
  for (const std::size_t job : what.jobs) {
    const PageJob& page = plan_.jobs[job];
    if (!exists(folders_, page.listPath)) {
      if (gone_.insert(job).second) {
        console_.fail(page.listPath + ": the playlist is gone; its page stays as it was");
      }
      continue;
    }
    gone_.erase(job);
    if (page.index) indexes.insert(*page.index);
    makePage(job, done++, what.jobs.size());
  }
  if (what.settings) {
    for (std::size_t i = 0; i < plan_.indexes.size(); ++i) indexes.insert(i);
  }
  writeIndexes(indexes);
  if (!what.jobs.empty() && options_.json && *options_.json != "-") writeJson();
}

ArgumentsExit Run::watch() {
  for (;;) {
    std::optional<std::vector<std::string>> changed = changes_->waitForChanges(kQuietTime);
    if (!changed) return ArgumentsExit::Done;
    console_.restartClock();
    remake(sortOutChanges(*changed));
  }
}

ArgumentsExit Run::start() {
  if (!loadSettings()) return ArgumentsExit::Failed;
  if (options_.inputs.front() == kStandardStream) {
    if (options_.check) {
      console_.fail("--check reads playlists from files, not from -");
      return ArgumentsExit::Usage;
    }
    if (options_.output && *options_.output != kStandardStream && !isPagePath(*options_.output)) {
      console_.fail("the page " + quotedPath(*options_.output) + " " + std::string(kNotAPagePath));
      return ArgumentsExit::Usage;
    }
    std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (std::cin.bad()) {
      console_.fail("cannot read the playlist from standard input");
      return ArgumentsExit::Failed;
    }
    // Named by its type, which the page compiler takes from the name.
    const std::string name =
        "-." + std::string(options_.type ? *options_.type : sniffedType(bytes));
    streams_.readInput(name, std::move(bytes));
    const bool toFile = options_.output && *options_.output != kStandardStream;
    plan_.jobs.push_back({name, toFile ? *options_.output : "-.html", NamedBy::User, {}, ""});
  } else {
    try {
      const std::optional<std::string> output =
          options_.output == kStandardStream ? std::nullopt : options_.output;
      plan_ = planPages(folders_, options_.inputs, output, options_.recursive,
                        options_.check ? PlanFor::Reading : PlanFor::Pages);
    } catch (const UsageError& error) {
      console_.fail(error.what());
      return ArgumentsExit::Usage;
    }
    if (options_.output == kStandardStream) {
      if (plan_.jobs.size() != 1 || !plan_.indexes.empty()) {
        console_.fail("-o - takes one playlist");
        return ArgumentsExit::Usage;
      }
      plan_.jobs.front().savePath = "-.html";
      plan_.jobs.front().namedBy = NamedBy::User;
    }
  }
  if (options_.output == kStandardStream || !options_.output) {
    if (options_.inputs.front() == kStandardStream || options_.output == kStandardStream) {
      standardOutputPage_ = plan_.jobs.front().savePath;
      streams_.writeOutput(standardOutputPage_);
    }
  }
  totals_.resize(plan_.jobs.size());
  for (const std::string& problem : plan_.problems) {
    console_.fail(problem);
    failed_ = true;
  }
  if (options_.check) {
    checkAll();
    writeJson();
    return failed_ ? ArgumentsExit::Failed : ArgumentsExit::Done;
  }
  if (options_.watch) {
    // Watching starts before the first run, so no save during it is missed.
    try {
      changes_ = openFileChanges();
      std::set<std::string> folders(plan_.folders.begin(), plan_.folders.end());
      if (!settingsPath_.empty()) folders.insert(folderOf(settingsPath_));
      for (const std::string& folder : folders) {
        changes_->watchFolder(folder);
        watched_.insert(normalPath(folders_, folder));
      }
    } catch (const FileError& error) {
      console_.fail(error.what());
      return ArgumentsExit::Failed;
    }
  }
  makeAll();
  writeJson();
  console_.clearProgress();
  if (options_.watch) return watch();
  return failed_ ? ArgumentsExit::Failed : ArgumentsExit::Done;
}

}  // namespace

ArgumentsExit runWithArguments(const BriskoOptions& options, Folders& folders, Console& console,
                               std::ostream& standardOutput) {
  Run run(options, folders, console, standardOutput);
  return run.start();
}

}  // namespace quillora
