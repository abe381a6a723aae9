#include "fastcompile/ArgumentsRun.h"

#include <map>
#include <optional>
#include <set>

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
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void write(std::string_view bytes) override {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void commit() override {
    out_.flush();
    if (!out_) throw FileError("cannot write the JSON to standard output");
  }

 private:
  std::ostream& out_;
};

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
  void writeJson();
  void checkAll();
  ArgumentsExit watch();
  Remake sortOutChanges(const std::vector<std::string>& changed);
  void folderChanged(const std::string& path, const std::string& normal,
                     std::set<std::size_t>& jobs);
  void addNewInFolders(const std::string& path, const std::string& normal,
                       std::set<std::size_t>& jobs);
  void addNewFolder(std::size_t index, const std::string& folder, std::set<std::size_t>& jobs);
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
      compilePage(compiled, kBriskoFooterStyle, run_, page.namedBy, tagReader());
  run_.onRead(nullptr);
  sayTagWarning();
  if (result.outcome != CompileOutcome::Finished) {
    console_.fail(consoleFailureLine(settings, result));
    return false;
  }
  if (options_.verbose) {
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
    if (const std::optional<std::string> problem = makeFolderFor(folder.savePath)) {
      console_.fail(folder.savePath + ": " + *problem);
      failed_ = true;
      continue;
    }
    try {
      std::unique_ptr<ByteSink> sink =
          run_.openForReplacing(folder.savePath, Durability::Normal, {.namedBy = NamedBy::Program});
      LineWriter out(*sink, 64 * 1024);
      writeIndexPage(out, settings_, folder.title, entries);
      out.commit();
      if (options_.verbose) {
        console_.say(run_.lastPageKept() ? folder.savePath + " (unchanged)" : folder.savePath);
      }
    } catch (const std::exception& error) {
      console_.fail(folder.savePath + ": " + error.what());
      failed_ = true;
    }
  }
}

void Run::writeJson() {
  if (!options_.json) return;
  try {
    std::unique_ptr<ByteSink> sink = *options_.json == "-"
                                         ? std::make_unique<StreamSink>(out_)
                                         : run_.openForReplacing(*options_.json, Durability::Normal,
                                                                 {NamedBy::User, kJsonFiles});
    TrackJson json(std::move(sink), tagReader());
    // A playlist that cannot be read gets its "error" in the JSON; the
    // check or the page of the same run has reported it already.
    for (const PageJob& job : plan_.jobs) json.addPlaylist(run_, job.listPath);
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
  const std::string relative = relativePath(path, plan_.indexes[index].folder);
  if (relative.empty() || relative.starts_with("..")) return std::nullopt;
  plan_.jobs.push_back(folderJob(plan_, index, relative, options_.output));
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
// away. Anything in it may have changed; it is watched again if it is back.
void Run::folderChanged(const std::string& path, const std::string& normal,
                        std::set<std::size_t>& jobs) {
  for (std::size_t job = 0; job < plan_.jobs.size(); ++job) {
    if (normalPath(folders_, folderOf(plan_.jobs[job].listPath)) == normal) jobs.insert(job);
  }
  if (isFolder(folders_, path)) watchFolder(path);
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
  try {
    plan_ = planPages(folders_, options_.inputs, options_.output, options_.recursive);
  } catch (const UsageError& error) {
    console_.fail(error.what());
    return ArgumentsExit::Usage;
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
