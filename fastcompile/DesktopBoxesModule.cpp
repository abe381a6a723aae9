// The Qt side of brisko's message boxes, built as a module that brisko loads
// only when a display is named.
#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Boxes {
  std::string programTitle;
  int argc = 1;
  std::string argument{"brisko"};
  char* argv[2] = {argument.data(), nullptr};
  std::unique_ptr<QApplication> application;
};

QMessageBox::Icon iconFor(int style) {
  switch (style & 0x70) {
    case 16:
      return QMessageBox::Critical;
    case 32:
      return QMessageBox::Question;
    case 48:
      return QMessageBox::Warning;
    case 64:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Qt's own complaints while it looks for a display would spoil brisko's
// one-line-per-message output when it falls back to the terminal.
void ignoreMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* quilloraOpenDesktopBoxes(const char* programTitle) {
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

__attribute__((visibility("default"))) int quilloraShowDesktopBox(void* handle, const char* text,
                                                                  const char* title, int style) {
  auto* boxes = static_cast<Boxes*>(handle);
  QString caption = QString::fromUtf8(*title != '\0' ? title : boxes->programTitle.c_str());
  QString message = QString::fromUtf8(text);
  message.replace(QLatin1String("\r\n"), QLatin1String("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const bool yesNo = (style & 0x0F) == 4;
  QMessageBox box(iconFor(style), caption, message,
                  yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok);
  const int pressed = box.exec();
  if (pressed == QMessageBox::Yes) return 6;
  if (pressed == QMessageBox::No) return 7;
  return 1;
}

__attribute__((visibility("default"))) void quilloraCloseDesktopBoxes(void* handle) {
  std::unique_ptr<Boxes> boxes(static_cast<Boxes*>(handle));
}

}  // extern "C"
