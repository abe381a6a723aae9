// What a failed compile run means to the user: what went wrong, said in the
// words of the window's controls, and what to do about it. Both programs show
// it under their own failure message.
#pragma once

#include <string>

#include "compiler/CompilePage.h"
#include "compiler/PageSettings.h"
#include "platform/Platform.h"

namespace quillora {

// The reason for a run that returned CompileOutcome::Failed. Where the
// system gave a reason that names no common mistake, it stays in the text.
// `platform` answers whether the paths' files and folders exist.
std::string failureReason(const PageSettings& settings, const CompileResult& result,
                          Platform& platform);

}  // namespace quillora
