#include "fastcompile/PageJobs.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "compiler/FileTypes.h"

namespace quillora {

namespace {

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.ends_with('/')) return folder + name;
  return folder + "/" + name;
}

// The page's path relative to its folder: "sub/mix.html", or with
// `keepExtension` "sub/mix.m3u.html" for playlists that share a name.
std::string pageRelative(const std::string& relative, bool keepExtension) {
  const std::size_t slash = relative.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : relative.substr(0, slash + 1);
  const std::string name = nameOf(relative);
  return folder + (keepExtension ? name + ".html" : pageNameFor(name));
}

// A playlist named and also found in a folder named (or found through two
// folders named) gets one page: the first one in an index, else the first.
void dropPlaylistsPlannedTwice(Folders& folders, PagePlan& plan) {
  std::map<std::string, std::size_t> kept;  // normal playlist path -> job kept
  std::vector<bool> dropped(plan.jobs.size(), false);
  for (std::size_t job = 0; job < plan.jobs.size(); ++job) {
    const auto [first, isNew] = kept.try_emplace(normalPath(folders, plan.jobs[job].listPath), job);
    if (isNew) continue;
    if (!plan.jobs[first->second].index && plan.jobs[job].index) {
      dropped[first->second] = true;
      first->second = job;
    } else {
      dropped[job] = true;
    }
  }
  std::vector<PageJob> jobs;
  for (std::size_t job = 0; job < plan.jobs.size(); ++job) {
    if (!dropped[job]) jobs.push_back(std::move(plan.jobs[job]));
  }
  plan.jobs = std::move(jobs);
}

}  // namespace

void findPlaylists(Folders& folders, const std::string& folder, const std::string& relative,
                   bool recursive, FoundPlaylists& found, VisitedFolders& visited) {
  FolderListing listing = folders.list(folder);
  // Entered already, through another path: a link back up, or to itself.
  if (listing.id && !visited.enter(folders, *listing.id, folder)) return;
  found.folders.push_back(folder);
  if (!listing.problem.empty()) {
    found.problems.push_back("cannot read the folder " + quotedPath(folder) + ": " +
                             listing.problem);
  }
  // Names in one folder differ, so the order is the names' alone.
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  for (const auto& [name, folderEntry] : listing.entries) {
    const std::string path = joined(folder, name);
    const std::string inside = relative.empty() ? name : relative + "/" + name;
    if (folderEntry) {
      // Hidden folders hold other programs' things, not playlists to publish.
      if (recursive && !name.starts_with('.')) {
        findPlaylists(folders, path, inside, recursive, found, visited);
      }
    } else if (playlistTypeOf(name) != PlaylistType::Unknown) {
      found.playlists.push_back({path, inside});
    }
  }
}

std::string pageNameFor(const std::string& playlistName) {
  return std::string(withoutExtension(playlistName)) + ".html";
}

PagePlan planPages(Folders& folders, const std::vector<std::string>& inputs,
                   const std::optional<std::string>& output, bool recursive, PlanFor planFor) {
  PagePlan plan;
  struct Input {
    std::vector<FoundPlaylist> found;
    std::optional<std::size_t> index;
  };
  std::vector<Input> planned;
  std::set<std::string> named;  // normal paths of the inputs taken
  std::size_t playlistsNamed = 0;
  for (const std::string& input : inputs) {
    // Named twice: made once.
    if (!named.insert(normalPath(folders, input)).second) continue;
    const PathStatus status = folders.status(input);
    if (status.kind == PathKind::Missing) {
      ++playlistsNamed;
      // Gone since the script was written: a failed page, not a wrong command line.
      plan.problems.push_back(input + ": cannot open " + quotedPath(input) + ": " + status.reason);
      continue;
    }
    if (status.kind == PathKind::Folder) {
      Input folder;
      folder.index = plan.indexes.size();
      const std::string clean = input.size() > 1 && input.ends_with('/')
                                    ? input.substr(0, input.find_last_not_of('/') + 1)
                                    : input;
      // The folder's own name, also for ".", ".." and "ü/.." (whose normal
      // path ends in "/"); the root is "/".
      std::string folderPath = normalPath(folders, clean);
      while (folderPath.size() > 1 && folderPath.ends_with('/')) folderPath.pop_back();
      std::string title = nameOf(folderPath);
      if (title.empty()) title = folderPath.empty() ? clean : folderPath;
      plan.indexes.push_back({clean, "", "Playlists in " + title, title, ""});
      FoundPlaylists scan;
      findPlaylists(folders, clean, "", recursive, scan, plan.indexes.back().visited);
      plan.folders.insert(plan.folders.end(), scan.folders.begin(), scan.folders.end());
      plan.problems.insert(plan.problems.end(), scan.problems.begin(), scan.problems.end());
      folder.found = std::move(scan.playlists);
      planned.push_back(std::move(folder));
    } else {
      if (playlistTypeOf(input) == PlaylistType::Unknown) {
        throw UsageError(quotedPath(input) +
                         " is of no type that is read: " + wrongPlaylistTypeText());
      }
      ++playlistsNamed;
      plan.folders.push_back(folderOf(input));
      planned.push_back({{{input, nameOf(input)}}, std::nullopt});
    }
  }

  // One playlist and -o: the page itself, unless -o names a folder.
  const bool outputIsFolder = output && (output->ends_with('/') || isFolder(folders, *output));
  const bool onePlaylist = playlistsNamed == 1 && plan.indexes.empty();
  if (output && !outputIsFolder && !onePlaylist && isPagePath(*output)) {
    throw UsageError("-o " + quotedPath(*output) +
                     " names one page, but several playlists or a folder are named: give -o a "
                     "folder");
  }
  const bool outputIsPage = output && onePlaylist && !outputIsFolder;
  if (outputIsPage && !isPagePath(*output)) {
    throw UsageError("the page " + quotedPath(*output) + " " + std::string(kNotAPagePath));
  }
  // Several folders into one output: each into a sub-folder of its own name.
  const bool foldersApart = output && plan.indexes.size() > 1;
  for (FolderIndex& index : plan.indexes) {
    const std::string name = std::exchange(index.pagesFolder, "");
    if (foldersApart) {
      index.pagesFolder = joined(*output, name);
      index.link = name + "/index.html";
    } else {
      index.pagesFolder = output ? *output : index.folder;
    }
    index.savePath = joined(index.pagesFolder, "index.html");
  }
  if (foldersApart) plan.topIndex = joined(*output, "index.html");

  for (Input& input : planned) {
    // Playlists that differ only in their extension keep it in their page's name.
    std::map<std::string, int> sameName;
    for (const FoundPlaylist& found : input.found) {
      ++sameName[pageRelative(found.relative, false)];
    }
    for (const FoundPlaylist& found : input.found) {
      const std::string relative =
          pageRelative(found.relative, sameName[pageRelative(found.relative, false)] > 1);
      PageJob job{found.listPath, "", NamedBy::Program, input.index, relative};
      if (outputIsPage) {
        job.savePath = *output;
        job.namedBy = NamedBy::User;
      } else if (input.index) {
        job.savePath = joined(plan.indexes[*input.index].pagesFolder, relative);
      } else {
        job.savePath =
            output ? joined(*output, nameOf(relative)) : beside(found.listPath, nameOf(relative));
      }
      plan.jobs.push_back(std::move(job));
    }
  }

  dropPlaylistsPlannedTwice(folders, plan);

  std::set<std::string> pages;
  if (plan.topIndex) pages.insert(normalPath(folders, *plan.topIndex));
  for (const FolderIndex& index : plan.indexes) {
    if (!pages.insert(normalPath(folders, index.savePath)).second) {
      throw UsageError("two folders would write the same index " + quotedPath(index.savePath) +
                       ": name folders of different names, or no -o");
    }
  }
  if (planFor == PlanFor::Reading) return plan;
  for (const PageJob& job : plan.jobs) {
    if (!pages.insert(normalPath(folders, job.savePath)).second) {
      throw UsageError("two playlists would make the same page " + quotedPath(job.savePath));
    }
  }
  return plan;
}

PageJob folderJob(const PagePlan& plan, std::size_t index, const std::string& relative) {
  const std::string& base = plan.indexes[index].pagesFolder;
  std::string pageRel = pageRelative(relative, false);
  for (const PageJob& job : plan.jobs) {
    if (job.savePath == joined(base, pageRel)) pageRel = pageRelative(relative, true);
  }
  return {joined(plan.indexes[index].folder, relative), joined(base, pageRel), NamedBy::Program,
          index, pageRel};
}

}  // namespace quillora
