// Which pages a run with arguments makes: one per playlist named, one per
// playlist found in a folder named, and an index for each folder.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fastcompile/VisitedFolders.h"
#include "platform/FileAccess.h"
#include "platform/Folders.h"

namespace quillora {

// A command line that cannot be carried out as asked (exit status 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PageJob {
  std::string listPath;
  std::string savePath;
  // -o FILE for one playlist names the page; every other page is named by brisko.
  NamedBy namedBy = NamedBy::Program;
  std::optional<std::size_t> index;  // the index of the folder it was found in
  std::string link;                  // the page, relative to that index
};

struct FolderIndex {
  std::string folder;    // the folder named on the command line
  std::string savePath;  // its index.html
  std::string title;
  // Where its pages and its index go: the folder itself, -o, or with -o and
  // several folders a sub-folder of -o named as the folder is.
  std::string pagesFolder;
  std::string link;  // its index, relative to the top index that links it
  // The folders entered under it, so that --watch enters each once too.
  VisitedFolders visited{};
};

struct PagePlan {
  std::vector<PageJob> jobs;
  std::vector<FolderIndex> indexes;
  // With -o and several folders: the index of the output, linking theirs.
  std::optional<std::string> topIndex;
  // Every folder a playlist was found in or looked for, for --watch.
  std::vector<std::string> folders;
  // Inputs that are not there and folders that could not be read, with the
  // system's reason: failures, while the rest is made.
  std::vector<std::string> problems;
};

// Whether the run writes the pages it plans (--check writes none).
enum class PlanFor { Pages, Reading };

// Plans the pages for `inputs` (playlists and folders in `folders`) with
// `output` (-o) and `recursive` (-r). A playlist named twice, or named and
// found in a folder named, is planned once (in its folder's index). Throws
// UsageError when a file named is of no type that is read, when the output
// cannot take the pages, or, for a run that writes them, when two playlists
// would make the same page.
PagePlan planPages(Folders& folders, const std::vector<std::string>& inputs,
                   const std::optional<std::string>& output, bool recursive,
                   PlanFor planFor = PlanFor::Pages);

// What a look through a folder finds.
struct FoundPlaylist {
  std::string listPath;
  std::string relative;  // inside the folder looked through
};
struct FoundPlaylists {
  std::vector<FoundPlaylist> playlists;
  std::vector<std::string> folders;   // every folder looked into
  std::vector<std::string> problems;  // folders that could not be read, with the reason
};

// Every playlist of a known type in `folder` (and, with `recursive`, in its
// sub-folders but hidden ones), sorted by path so the index and the messages
// come in a steady order. `relative` is `folder`'s own path inside the
// folder named. A folder in `visited` is not entered again, whatever link
// leads to it, and each folder entered joins `visited`.
void findPlaylists(Folders& folders, const std::string& folder, const std::string& relative,
                   bool recursive, FoundPlaylists& found, VisitedFolders& visited);

// The page that a playlist found in `folder` gets when `relative` is its
// path inside it; for --watch, which finds playlists after the plan.
PageJob folderJob(const PagePlan& plan, std::size_t index, const std::string& relative);

// The page beside a playlist: its name with the extension ".html" instead
// of the playlist's.
std::string pageNameFor(const std::string& playlistName);

}  // namespace quillora
