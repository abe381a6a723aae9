// The Qt side of brisko's message boxes, built as a module that brisko loads
// only when a display is named. The boxes are quillora's own.
#include "fastcompile/DesktopBoxesModule.h"

#include <QApplication>
#include <QString>
#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/MessageBox.h"

namespace {

struct Boxes {
  std::string programTitle;
  int argc = 1;
  std::string argument{"brisko"};
  char* argv[2] = {argument.data(), nullptr};
  std::unique_ptr<QApplication> application;
};

// Qt's own complaints while it looks for a display would spoil brisko's
// one-line-per-message output when it falls back to the terminal.
void ignoreMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" {

void* quilloraOpenDesktopBoxes(const char* programTitle) {
  // A display that cannot be reached must not end the program: try the real
  // platforms first and fall back to "offscreen", which we then refuse.
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if (chosen == nullptr || *chosen == '\0') {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool preferWayland = wayland != nullptr && *wayland != '\0';
    ::setenv("QT_QPA_PLATFORM", preferWayland ? "wayland;xcb;offscreen" : "xcb;wayland;offscreen",
             1);
  }
  auto boxes = std::make_unique<Boxes>();
  boxes->programTitle = programTitle;
  const QtMessageHandler previous = qInstallMessageHandler(ignoreMessage);
  boxes->application = std::make_unique<QApplication>(boxes->argc, boxes->argv);
  qInstallMessageHandler(previous);
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
    return nullptr;  // no screen to show a box on
  }
  return boxes.release();
}

int quilloraShowDesktopBox(void* boxes, const char* text, const char* title, int style) {
  const auto* opened = static_cast<const Boxes*>(boxes);
  return static_cast<int>(quillora::showMessageBox(
      text, title, static_cast<quillora::MessageStyle>(style), opened->programTitle, nullptr));
}

void quilloraCloseDesktopBoxes(void* boxes) {
  const std::unique_ptr<Boxes> closing(static_cast<Boxes*>(boxes));
}

}  // extern "C"
