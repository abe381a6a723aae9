// One start of brisko: load the saved settings, compile the page, end.
#pragma once

#include <functional>
#include <string_view>

#include "platform/MessageBoxes.h"
#include "platform/Platform.h"

namespace quillora {

// Exit status of the program.
enum class BriskoExit : int {
  Finished = 0,  // the page was made ("Done!" was shown)
  Failed = 1,    // anything else
};

// Reads the settings file beside the program, compiles on `platform`, and
// shows every message in `boxes`. After the settings message of a failed
// run, `explain` receives one line that says what failed.
BriskoExit runBrisko(Platform& platform, MessageBoxes& boxes,
                     const std::function<void(std::string_view)>& explain);

}  // namespace quillora
