// Renders every window to a PNG in the build folder (screenshots/) for a
// person to look at, and checks that all share one font at which no caption
// is cut off.
#include <QDir>
#include <QPushButton>
#include <QtTest>

#include "TestSupport.h"
#include "frontend/AboutWindow.h"
#include "frontend/CaptionFit.h"
#include "frontend/HelpWindow.h"
#include "frontend/MainWindow.h"
#include "frontend/PreviewWindow.h"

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
    QTest::addColumn<bool>("loaded");
    QTest::newRow("Form1-start") << "Form1" << false;
    QTest::newRow("Form1-loaded") << "Form1" << true;
    QTest::newRow("Form2-start") << "Form2" << false;
    QTest::newRow("Form2-loaded") << "Form2" << true;
    QTest::newRow("formAbout") << "formAbout" << false;
    QTest::newRow("formHelp") << "formHelp" << false;
  }

  void window() {
    QFETCH(QString, which);
    QFETCH(bool, loaded);
    Desk desk;
    if (loaded) writeBytes(desk.settingsFile(), loadedSettings(desk));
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

    const QString file = QStringLiteral(QUILLORA_SCREENSHOT_DIR "/%1.png")
                             .arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(shown->grab().save(file));
    qInfo("wrote %s (%dx%d, font %s %gpt)", qPrintable(file), shown->width(), shown->height(),
          qPrintable(shown->font().family()), shown->font().pointSizeF());
    QCOMPARE(shown->font(), main.font());  // one font for all windows
    const QStringList problems = clippedCaptions(*shown);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("\n"))));
  }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
