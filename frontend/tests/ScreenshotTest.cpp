// Renders every window to a PNG in the build folder (screenshots/) for a
// person to look at, at the desktop's font and at a large one, and checks
// that all share one font at which no caption is cut off and no control
// touches a frame's border or title. CTest runs it at several scale factors
// (QT_SCALE_FACTOR); the pictures of each carry it in their names.
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include "TestSupport.h"
#include "frontend/AboutWindow.h"
#include "frontend/CaptionFit.h"
#include "frontend/HelpWindow.h"
#include "frontend/MainWindow.h"
#include "frontend/PreviewWindow.h"
#include "frontend/Twips.h"

using namespace quillora;
using namespace quillora::testing;

namespace {

// A window state worth looking at: paths, colours and an alignment.
std::string loadedSettings(const Desk& desk) {
  return "list" + desk.stdPath(QStringLiteral("music/My Favourite Songs of the Year.m3u")) +
         "\r\nsave" + desk.stdPath(QStringLiteral("site/playlist.html")) +
         "\r\nback#000000\r\ntext#F0F0F0\r\ntabl#3A7BD5\r\nhigh#DDDDDD\r\nhlte#BBBBBB\r\n"
         "rgb10\r\nrgb215790320\r\nrgb313990714\r\nrgb414540253\r\nrgb512303291\r\n"
         "ali0False\r\nali1False\r\nali2True\r\n";
}

}  // namespace

class ScreenshotTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    useQuilloraStyle();
    QVERIFY(QDir().mkpath(QStringLiteral(QUILLORA_SCREENSHOT_DIR)));
  }

  void window_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("state");  // start, loaded, or loaded with the modern page
    QTest::addColumn<qreal>("points");   // the desktop font's size; 0 leaves it as it is
    for (const qreal points : {0.0, 16.0}) {
      const QByteArray size = points > 0 ? "-" + QByteArray::number(points) + "pt" : "";
      QTest::addRow("Form1-start%s", size.constData()) << "Form1"
                                                       << "start" << points;
      QTest::addRow("Form1-loaded%s", size.constData()) << "Form1"
                                                        << "loaded" << points;
      QTest::addRow("Form2-start%s", size.constData()) << "Form2"
                                                       << "start" << points;
      QTest::addRow("Form2-loaded%s", size.constData()) << "Form2"
                                                        << "loaded" << points;
      QTest::addRow("Form1-modern%s", size.constData()) << "Form1"
                                                        << "modern" << points;
      QTest::addRow("Form2-modern%s", size.constData()) << "Form2"
                                                        << "modern" << points;
      QTest::addRow("formAbout%s", size.constData()) << "formAbout"
                                                     << "start" << points;
      QTest::addRow("formHelp%s", size.constData()) << "formHelp"
                                                    << "start" << points;
    }
  }

  void window() {
    QFETCH(QString, which);
    QFETCH(QString, state);
    QFETCH(qreal, points);
    // The desktop's font as a user who needs large text sets it.
    const QFont desktopFont = QApplication::font();
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(desktopFont); });
    if (points > 0) {
      QFont large = desktopFont;
      large.setPointSizeF(points);
      QApplication::setFont(large);
    }
    Desk desk;
    if (state != QLatin1String("start")) {
      const std::string modern =
          state == QLatin1String("modern") ? "stylmodern\r\nstrtTrue\r\n" : "";
      writeBytes(desk.settingsFile(), loadedSettings(desk) + modern);
    }
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QWidget* shown = &main;
    if (which == QLatin1String("Form2")) {
      click(&main, "Command4");
      shown = main.previewWindow();
    } else if (which == QLatin1String("formAbout")) {
      click(&main, "btnAbout");
      shown = main.aboutWindow();
    } else if (which == QLatin1String("formHelp")) {
      click(&main, "btnHelp");
      shown = main.helpWindow();
    }
    QVERIFY(shown != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCoreApplication::processEvents();

    const qreal ratio = shown->devicePixelRatioF();
    const QString scale = ratio == 1 ? QString() : QStringLiteral("@%1x").arg(ratio);
    const QString file = QStringLiteral(QUILLORA_SCREENSHOT_DIR "/%1%2.png")
                             .arg(QString::fromLatin1(QTest::currentDataTag()), scale);
    QVERIFY(shown->grab().save(file));
    qInfo("wrote %s (%dx%d, font %s %gpt, window scale %d%%)", qPrintable(file), shown->width(),
          shown->height(), qPrintable(shown->font().family()), shown->font().pointSizeF(),
          twipsScale(*shown));
    QCOMPARE(shown->font(), main.font());  // one font for all windows
    const QStringList problems = clippedCaptions(*shown);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("\n"))));
  }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
