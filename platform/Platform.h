// The operations that the page compiler and the settings store need from the
// machine they run on: the program's folder, files and the few facts that
// decide where the settings file lives.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/FileAccess.h"

namespace quillora {

class Platform : public FileAccess {
 public:
  // Folder that holds the running executable, without a trailing "/" unless
  // it is the root folder. Throws FileError when the system cannot tell.
  virtual std::string programFolder() = 0;

  // Whether `path` names something that exists (a link counts when its target does).
  virtual bool fileExists(const std::string& path) = 0;

  // Whether the program may keep its own files in `folder`: it exists, the user
  // may write into it, and it is none of the system's program folders (/usr/...,
  // /bin, /sbin), which an installed copy never writes, not even as root.
  virtual bool folderWritable(const std::string& folder) = 0;

  // The value of an environment variable; empty when it is unset.
  virtual std::string environment(const std::string& name) = 0;

  // The user's home folder: HOME, else the user database; empty when neither says.
  virtual std::string homeFolder() = 0;

  // Creates `folder` and each missing folder above it with mode 0700; folders
  // that exist are left as they are. Throws FileError with the system's reason.
  virtual void createFolders(const std::string& folder) = 0;
};

}  // namespace quillora
