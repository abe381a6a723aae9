// Helpers shared by the window tests: a scripted platform in a temporary
// program folder, files as bytes, controls by name, and a check that no
// caption is cut off.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>

#include "frontend/ColorLabel.h"
#include "settings/SettingsFile.h"
#include "support/FakeDesktop.h"
#include "support/FakePlatform.h"

namespace quillora::testing {

// The style quillora uses.
inline void useQuilloraStyle() {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
  FakeDesktop desktop{platform};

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

inline QString withoutAccessMarks(QString text) {
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QLatin1String("&"));
  return text;
}

// The width a one-line text needs in a label without margins: its ink for
// left-aligned text, else its advance.
inline int inkWidth(const QFontMetrics& metrics, const QString& text, Qt::Alignment alignment) {
  if (alignment & Qt::AlignLeft) return metrics.tightBoundingRect(text).right() + 1;
  return metrics.horizontalAdvance(text);
}

// Every caption of `window` that does not fit the place it is shown in,
// and every control that sticks out of its parent, except `outside`.
inline QStringList clippedCaptions(QWidget* window, const QStringList& outside = {}) {
  QStringList problems;
  const auto widgets = window->findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    const QString name = widget->objectName();
    if (name.isEmpty() || outside.contains(name)) continue;
    if (widget->parentWidget() != nullptr &&
        !widget->parentWidget()->rect().contains(widget->geometry())) {
      problems << name + QLatin1String(" sticks out of its parent");
    }
    const QFontMetrics metrics = widget->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      auto* colorLabel = qobject_cast<ColorLabel*>(label);
      if (label->text().isEmpty()) continue;
      if (colorLabel != nullptr && colorLabel->elideMode() != Qt::ElideNone) continue;
      const QRect area = label->contentsRect();
      if (label->wordWrap()) {
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, area.width(), 10000), Qt::TextWordWrap, label->text());
        if (needed.height() > area.height() || needed.width() > area.width()) {
          problems << name + QLatin1String(" (wrapped) is cut off: ") + label->text();
        }
      } else if (inkWidth(metrics, label->text(), label->alignment()) > area.width() ||
                 metrics.height() > area.height()) {
        problems << name + QLatin1String(" is cut off: ") + label->text();
      }
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
      QStyleOptionButton option;
      option.initFrom(radio);
      option.text = radio->text();
      const QRect area =
          radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
      if (metrics.horizontalAdvance(withoutAccessMarks(radio->text())) > area.width() ||
          metrics.height() > area.height()) {
        problems << name + QLatin1String(" is cut off: ") + radio->text();
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QRect area =
          button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      if (metrics.horizontalAdvance(withoutAccessMarks(button->text())) > area.width() ||
          metrics.height() > area.height()) {
        problems << name + QLatin1String(" is cut off: ") + button->text();
      }
    } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
      QStyleOptionGroupBox option;
      option.initFrom(frame);
      option.text = frame->title();
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, frame);
      if (!frame->rect().contains(title) ||
          metrics.horizontalAdvance(withoutAccessMarks(frame->title())) > title.width()) {
        problems << name + QLatin1String(" title is cut off: ") + frame->title();
      }
      // The first control inside must start below the title.
      for (QWidget* inside : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (inside->geometry().top() < title.bottom() - 1) {
          problems << inside->objectName() + QLatin1String(" overlaps the title of ") + name;
        }
      }
    }
  }
  return problems;
}

}  // namespace quillora::testing
