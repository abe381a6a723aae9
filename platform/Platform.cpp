/*
 * Gives the default Platform its answers about where the settings live by passing each question
 * unchanged to the POSIX helpers; a platform that must not touch the real system overrides them
 * all.
 */
#include "platform/Platform.h"

#include "platform/PosixFolders.h"

namespace quillora {

bool Platform::fileExists(const std::string& path) { return posixPathExists(path); }

bool Platform::folderWritable(const std::string& folder) { return posixFolderWritable(folder); }

std::string Platform::environment(const std::string& name) { return environmentValue(name); }

std::string Platform::homeFolder() { return userHomeFolder(); }

void Platform::createFolders(const std::string& folder) { createPosixFolders(folder); }

}  // namespace quillora
