// quillora: turns a playlist into a web page of its tracks, in a window.
#include <QApplication>
#include <QIcon>

#include "Version.h"
#include "frontend/Accessibility.h"
#include "frontend/MainWindow.h"
#include "frontend/QtDesktop.h"
#include "frontend/Text.h"
#include "frontend/WindowStyle.h"
#include "messages/RunMessages.h"
#include "platform/ProcessStart.h"
#include "platform/SystemPlatform.h"

int main(int argc, char** argv) {
  quillora::prepareProcess();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillora"));
  QApplication::setApplicationVersion(quillora::qText(quillora::kVersion));
  // The menu entry and icon that packaging/ installs.
  QGuiApplication::setDesktopFileName(QStringLiteral("app.quillora.Quillora"));
  // The installed theme icon, else the PNGs built in, which need no SVG plugin.
  QIcon builtIn;
  for (const char* size : {"48x48", "256x256"}) {
    builtIn.addFile(
        QStringLiteral(":/icons/%1/app.quillora.Quillora.png").arg(QLatin1String(size)));
  }
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("app.quillora.Quillora"), builtIn));
  // The layouts are fixed in twips (WindowStyle.h).
  QApplication::setStyle(quillora::makeWindowStyle());
  quillora::installAccessibility();

  quillora::SystemPlatform platform;
  quillora::QtDesktop desktop{std::string(quillora::kQuilloraTitle)};
  // The settings file is found from the program's folder; without it the
  // working folder's file would be taken for the program's own.
  try {
    platform.programFolder();
  } catch (const quillora::FileError& error) {
    const QString text = QCoreApplication::translate("main", "The settings file cannot be found.");
    desktop.messageBox(quillora::stdText(text) + "\n" + error.what(), "",
                       quillora::MessageStyle::Critical);
    return 1;
  }
  quillora::MainWindow mainWindow(platform, desktop);
  mainWindow.show();
  return QApplication::exec();
}
