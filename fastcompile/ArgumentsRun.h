// brisko with arguments: pages of the playlists and folders named, their
// indexes, checks, JSON and watching, as a console program.
#pragma once

#include <ostream>

#include "fastcompile/BriskoOptions.h"
#include "fastcompile/Console.h"
#include "platform/Folders.h"

namespace quillora {

// Carries out `options` on the system, whose folders are `folders`. JSON for
// "-" goes to `standardOutput`.
ArgumentsExit runWithArguments(const BriskoOptions& options, Folders& folders, Console& console,
                               std::ostream& standardOutput);

}  // namespace quillora
