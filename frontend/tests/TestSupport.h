// Helpers shared by the window tests: a scripted platform in a temporary
// program folder, files as bytes and controls by name.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>

#include "frontend/Accessibility.h"
#include "frontend/WindowStyle.h"
#include "settings/SettingsFile.h"
#include "support/FakeDesktop.h"
#include "support/FakePlatform.h"

namespace quillora::testing {

// The style and the accessibility interfaces quillora uses.
inline void useQuilloraStyle() {
  QApplication::setStyle(makeWindowStyle());
  installAccessibility();
}

inline std::string readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

inline void writeBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
           static_cast<qint64>(bytes.size()));
}

// A scripted platform and desktop whose program folder is a fresh temporary
// folder.
struct Desk {
  QTemporaryDir folder;
  FakePlatform platform;
  FakeDesktop desktop;

  Desk() { platform.folder = folder.path().toStdString(); }
  QString path(const QString& name) const { return folder.filePath(name); }
  std::string stdPath(const QString& name) const { return path(name).toStdString(); }
  QString settingsFile() const { return path(QStringLiteral("Quillora.cfg")); }
};

inline QStringList qStrings(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list << QString::fromStdString(text);
  return list;
}

template <typename T>
T* control(QWidget* window, const char* name) {
  T* found = window->findChild<T*>(QLatin1String(name));
  if (found == nullptr) qFatal("no control %s", name);
  return found;
}

inline QString label(QWidget* window, const char* name) {
  return control<QLabel>(window, name)->text();
}

inline void click(QWidget* window, const char* name) {
  QTest::mouseClick(control<QWidget>(window, name), Qt::LeftButton);
}

}  // namespace quillora::testing
