// quillora: turns a playlist into a web page of its tracks, in a window.
#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

#include "frontend/Form1.h"
#include "frontend/QtDesktopPlatform.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillora"));
  QApplication::setApplicationVersion(QStringLiteral("1.1.0.1"));
  // The menu entry and icon that packaging/ installs.
  QGuiApplication::setDesktopFileName(QStringLiteral("app.quillora.Quillora"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("app.quillora.Quillora")));
  // The layouts are fixed in twips; Fusion draws its controls in such small
  // places the same way on every desktop.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  quillora::QtDesktopPlatform platform;
  quillora::Form1 mainWindow(platform);
  mainWindow.show();
  return QApplication::exec();
}
