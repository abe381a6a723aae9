#include "fastcompile/DesktopBoxes.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/PosixFiles.h"

// The module's `function` (DesktopBoxesModule.h), looked up by its own name
// and typed as declared there, so that neither can drift from the module.
#define QUILLORA_FIND_IN_MODULE(library, function) \
  reinterpret_cast<decltype(&function)>(::dlsym(library, #function))

#ifndef QUILLORA_MODULE_DIR
#define QUILLORA_MODULE_DIR "../lib/quillora"
#endif

namespace quillora {

namespace {
constexpr const char* kModuleName = "brisko-desktop-boxes.so";
}

bool displayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

std::unique_ptr<DesktopBoxes> DesktopBoxes::open(std::string_view programTitle) {
  // Beside the program in a build tree; under the library folder when installed.
  std::string folder;
  try {
    folder = executableFolder();
  } catch (const FileError&) {
    return nullptr;  // no module to be found: the messages go to the terminal
  }
  void* library = nullptr;
  for (const std::string& candidate :
       {folder + "/" + kModuleName, folder + "/" QUILLORA_MODULE_DIR "/" + kModuleName}) {
    library = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) break;
  }
  if (library == nullptr) return nullptr;

  auto boxes = std::make_unique<DesktopBoxes>(Opening{});
  boxes->library_ = library;
  const OpenDesktopBoxesFn openFn = QUILLORA_FIND_IN_MODULE(library, quilloraOpenDesktopBoxes);
  boxes->show_ = QUILLORA_FIND_IN_MODULE(library, quilloraShowDesktopBox);
  boxes->close_ = QUILLORA_FIND_IN_MODULE(library, quilloraCloseDesktopBoxes);
  if (openFn == nullptr || boxes->show_ == nullptr || boxes->close_ == nullptr) return nullptr;
  boxes->boxes_ = openFn(std::string(programTitle).c_str());
  if (boxes->boxes_ == nullptr) return nullptr;
  return boxes;
}

DesktopBoxes::~DesktopBoxes() {
  if (boxes_ != nullptr) close_(boxes_);
  // The module stays loaded: Qt does not support being unloaded.
}

MessageResult DesktopBoxes::show(std::string_view text, std::string_view title,
                                 MessageStyle style) {
  int result =
      show_(boxes_, std::string(text).c_str(), std::string(title).c_str(), static_cast<int>(style));
  return static_cast<MessageResult>(result);
}

}  // namespace quillora
