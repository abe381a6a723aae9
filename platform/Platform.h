// The operations that the page compiler and the settings store need from the
// machine they run on: message boxes, the program's folder, files and the
// few facts that decide where the settings file lives.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace quillora {

// Message box styles, numbered as the classic desktop message box takes them.
enum class MessageStyle : int {
  Plain = 0,              // OK button, no icon
  Critical = 16,          // OK button, stop icon
  Exclamation = 48,       // OK button, exclamation icon
  YesNoExclamation = 52,  // Yes and No buttons, exclamation icon
  // None of the classic styles: OK (the default) and "Open Page", no icon,
  // for quillora's "Done!".
  PlainOpenPage = 1000,
};

enum class MessageResult : int { Ok = 1, Yes = 6, No = 7, OpenPage = 1000 };

// Whether a replaced file must be on disk before the replacement counts as
// done. Pages are made again from the playlist; settings are not.
enum class Durability { Normal, Synced };

class Platform {
 public:
  virtual ~Platform() = default;

  // Shows a modal box and waits until it is closed. An empty title means the
  // program's own title.
  virtual MessageResult messageBox(std::string_view text, std::string_view title,
                                   MessageStyle style) = 0;

  // Folder that holds the running executable, without a trailing "/" unless
  // it is the root folder. Throws FileError when the system cannot tell.
  virtual std::string programFolder() = 0;

  // Opens a file for reading; throws FileError with the system's reason.
  virtual std::unique_ptr<ByteSource> openForReading(const std::string& path) = 0;

  // Starts replacing a file: the bytes go to a temporary file beside it that
  // commit() renames over it. The new file keeps the old one's mode, and its
  // owner and group where the user may give them. Throws FileError with the
  // system's reason.
  virtual std::unique_ptr<ByteSink> openForReplacing(const std::string& path,
                                                     Durability durability) = 0;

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
