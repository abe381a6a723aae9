// brisko with arguments: pages of the playlists and folders named, their
// indexes, checks, JSON and watching, as a console program.
#pragma once

#include <ostream>

#include "fastcompile/BriskoOptions.h"
#include "fastcompile/Console.h"
#include "platform/Folders.h"
#include "platform/Platform.h"

namespace quillora {

// Carries out `options` on `system`, whose folders are `folders`. JSON for
// "-" goes to `standardOutput`.
ArgumentsExit runWithArguments(const BriskoOptions& options, Platform& system, Folders& folders,
                               Console& console, std::ostream& standardOutput);

}  // namespace quillora
