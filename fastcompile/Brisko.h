// One start of brisko: load the saved settings, compile the page, end.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace quillora {

inline constexpr std::string_view kBriskoTitle = "Brisko";
inline constexpr std::string_view kSaveSettingsFirst =
    "You must save your settings in Quillora before running Brisko.";

// Exit status of the program.
enum class BriskoExit : int {
  Finished = 0,  // the page was made ("Done!" was shown)
  Failed = 1,    // anything else
};

// Reads the settings file beside the program, compiles, and shows every
// message through `platform`. After the settings message of a failed run,
// `explain` receives one line that says what failed.
BriskoExit runBrisko(Platform& platform, const std::function<void(std::string_view)>& explain);

}  // namespace quillora
