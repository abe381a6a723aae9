// The message box of both programs, answered from the keyboard.
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include "TestSupport.h"
#include "frontend/MessageBox.h"
#include "frontend/QtDesktop.h"

using namespace quillora;
using namespace quillora::testing;

namespace {

// What a box showed, seen while it was open.
struct SeenBox {
  // Read from windowTitle() while the box is open; an empty title from the caller is expected to
  // show as the program name passed to showMessageBox.
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Ok alone for the Plain, Critical and Exclamation rows, Yes|No for YesNoExclamation, as the
  // checks after the box closes expect.
  QMessageBox::StandardButtons buttons;
  // Mapped back from the default push button with standardButton(), so it stays NoButton if the
  // box has no default button.
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  // The box's width in pixels. The test requires it to be at least titleWidth + 100, so the title
  // bar has room for the whole title plus its icon and buttons.
  int width = 0;
  // The pixel advance of the title in the box's own font. It is compared with width, not shown.
  int titleWidth = 0;
};

// The real desktop, with its boxes written down instead of shown.
class RecordingDesktop final : public QtDesktop, public RecordedBoxes {
 public:
  // RecordedBoxes supplies the boxes list that openUrlThatFailsSaysSo inspects once openUrl has
  // failed.
  RecordingDesktop() : QtDesktop("Quillora") {}
  // Every box the desktop raises goes through show(), so the test reads text and style from boxes
  // instead of answering a modal dialog.
  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override {
    return show(text, title, style);
  }
};

}  // namespace

// Registering both enums lets them serve as QFETCH columns and QCOMPARE operands in the
// data-driven rows below.
Q_DECLARE_METATYPE(MessageStyle)
Q_DECLARE_METATYPE(MessageResult)

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // Applies the shared test style once, before any box is built, so fonts and widths match those
  // the checks are written for.
  void initTestCase() { useQuilloraStyle(); }

  void box_data() {
    // key and icon are stored as int so Qt::Key and QMessageBox::Icon need no metatype
    // registration; box() casts them back.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<MessageStyle>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<int>("icon");
    QTest::addColumn<MessageResult>("result");
    // Named ok for the rows that expect no icon at all.
    const int ok = QMessageBox::NoIcon;
    // An empty title falls back to the fourth argument of showMessageBox ("Quillora"), which
    // becomes the shown title.
    QTest::newRow("plain, the program's title when none is given")
        << "Done!"
        << "" << MessageStyle::Plain << int(Qt::Key_Return) << "Quillora"
        << "Done!" << ok << MessageResult::Ok;
    QTest::newRow("critical, a title of its own")
        << "The page could not be made.\nNo such file"
        << "Quillora" << MessageStyle::Critical << int(Qt::Key_Return) << "Quillora"
        << "The page could not be made.\nNo such file" << int(QMessageBox::Critical)
        << MessageResult::Ok;
    // \r, \r\n and \n all come out as \n. Escape on a box whose only button is OK still answers
    // Ok.
    QTest::newRow("exclamation, every kind of line end")
        << "one\rtwo\r\nthree\nfour"
        << "Missing color!" << MessageStyle::Exclamation << int(Qt::Key_Escape) << "Missing color!"
        << "one\ntwo\nthree\nfour" << int(QMessageBox::Warning) << MessageResult::Ok;
    // Yes is the default button, so Return answers Yes.
    QTest::newRow("yes or no, Enter says yes")
        << "/a.html already exists.\rDo you want to replace it?"
        << "Save As" << MessageStyle::YesNoExclamation << int(Qt::Key_Return) << "Save As"
        << "/a.html already exists.\nDo you want to replace it?" << int(QMessageBox::Warning)
        << MessageResult::Yes;
    // Escape answers No, the box's escape choice.
    QTest::newRow("yes or no, Escape says no")
        << "Replace it?"
        << "Save As" << MessageStyle::YesNoExclamation << int(Qt::Key_Escape) << "Save As"
        << "Replace it?" << int(QMessageBox::Warning) << MessageResult::No;
    // The short text alone would give a narrow box; the width check at the end of box() then
    // requires room for the long title.
    QTest::newRow("a long title over a short text")
        << "Done!"
        << "A title a good deal longer than the text below it" << MessageStyle::Plain
        << int(Qt::Key_Return) << "A title a good deal longer than the text below it"
        << "Done!" << ok << MessageResult::Ok;
  }

  void box() {
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(MessageStyle, style);
    QFETCH(int, key);
    QFETCH(QString, shownTitle);
    QFETCH(QString, shownText);
    QFETCH(int, icon);
    QFETCH(MessageResult, result);
    SeenBox seen;
    // Stays false unless the timer saw the open box, so the compares below never pass on SeenBox
    // defaults.
    bool answered = false;
    // Answers the box once it is open; the box runs its own event loop.
    QTimer answer;
    // showMessageBox blocks in the box's own event loop. The timer runs inside that loop and polls
    // every 10 ms until the box appears.
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Before the box is shown, the active modal widget may be null or not yet visible; the next
      // tick tries again.
      if (box == nullptr || !box->isVisible()) return;
      // Stopped first so the key is sent only once, even if another tick fires before the box has
      // closed.
      answer.stop();
      seen.title = box->windowTitle();
      seen.text = box->text();
      seen.icon = box->icon();
      seen.buttons = box->standardButtons();
      seen.defaultButton = box->standardButton(box->defaultButton());
      seen.width = box->width();
      seen.titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
      answered = true;
      // The key goes last because it closes the box and lets showMessageBox return; reading any
      // field after that would read a closed box.
      QTest::keyClick(box, Qt::Key(key));
    });
    answer.start();
    const MessageResult pressed =
        showMessageBox(text.toStdString(), title.toStdString(), style, "Quillora", nullptr);
    QVERIFY(answered);
    QCOMPARE(pressed, result);
    QCOMPARE(seen.title, shownTitle);
    QCOMPARE(seen.text, shownText);
    QCOMPARE(int(seen.icon), icon);
    const bool yesNo = style == MessageStyle::YesNoExclamation;
    // Which buttons exist and which is default depend only on whether the style is
    // YesNoExclamation.
    QCOMPARE(seen.buttons, yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok);
    QCOMPARE(seen.defaultButton, yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    // The whole title, and room beside it for the title bar's icon and buttons.
    QVERIFY2(
        seen.width >= seen.titleWidth + 100,
        qPrintable(QStringLiteral("%1 for a title of %2").arg(seen.width).arg(seen.titleWidth)));
  }

  // quillora's "Done!": OK, the default, and "Open Page" beside it.
  void openPageBox_data() {
    // Either a key name ("Return", "Escape") or a button's text, mnemonic ampersand included,
    // matched against button->text().
    QTest::addColumn<QString>("answer");  // a key, or the button pressed
    QTest::addColumn<MessageResult>("result");
    QTest::newRow("Return") << "Return" << MessageResult::Ok;
    // Escape on this box still answers Ok, not OpenPage.
    QTest::newRow("Escape") << "Escape" << MessageResult::Ok;
    QTest::newRow("Open Page pressed") << "&Open Page" << MessageResult::OpenPage;
  }

  void openPageBox() {
    QFETCH(QString, answer);
    QFETCH(MessageResult, result);
    QStringList buttons;
    QString defaultButton;
    QString details;
    qreal textPoints = 0;
    qreal detailPoints = 0;
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      answerer.stop();
      for (QAbstractButton* button : box->buttons()) buttons << button->text();
      // Read before answering; the row checks that OK, not Open Page, is the default.
      defaultButton = box->defaultButton()->text();
      details = box->informativeText();
      // The two labels are found by Qt's internal object names so the point sizes of the main text
      // and the informative text can be compared.
      textPoints = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font().pointSizeF();
      detailPoints = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))
                         ->font()
                         .pointSizeF();
      // At most one of the three answers acts per row, because neither key name equals a button
      // text.
      if (answer == QLatin1String("Return")) QTest::keyClick(box, Qt::Key_Return);
      if (answer == QLatin1String("Escape")) QTest::keyClick(box, Qt::Key_Escape);
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == answer) button->click();
      }
    });
    answerer.start();
    const MessageResult pressed =
        showMessageBox("Done!", "", MessageStyle::PlainOpenPage, "Quillora", nullptr,
                       "2 tracks, total length 5:07\nPage: /www/mix.html");
    QCOMPARE(pressed, result);
    // Sorted because QMessageBox orders buttons by the platform's layout, so only the set is
    // compared.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Open Page", "OK"}));
    // The details under "Done!", in smaller type.
    QCOMPARE(details, QStringLiteral("2 tracks, total length 5:07\nPage: /www/mix.html"));
    // The informative label must have a real point size, smaller than the main text's.
    QVERIFY(detailPoints > 0 && detailPoints < textPoints);
    QCOMPARE(defaultButton, QStringLiteral("OK"));
  }

  // An address that no program takes is named in a box: xdg-open that
  // ends with an error (no browser, nothing for the address).
  void openUrlThatFailsSaysSo() {
    // A fake xdg-open that exits with status 3, in a temporary folder that becomes the entire
    // PATH.
    QTemporaryDir bin;
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    writeBytes(opener, "#!/bin/sh\nexit 3\n");
    // Owner read and execute only, so the shell script can be run.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Restores PATH when the test ends, even when a failed check returns early.
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    // Only the temporary folder is searched, so the failing script is the only xdg-open found.
    qputenv("PATH", QFile::encodeName(bin.path()));
    RecordingDesktop desktop;
    desktop.openUrl("file:///www/mix.html");
    // QTRY_COMPARE keeps processing events until one box is recorded, so the report may arrive
    // after openUrl returns.
    QTRY_COMPARE(desktop.boxes.size(), std::size_t(1));
    // Only the start of the text is fixed; whatever follows the first line end is not checked.
    QVERIFY2(desktop.boxes.front().text.starts_with("file:///www/mix.html could not be opened.\n"),
             desktop.boxes.front().text.c_str());
    QCOMPARE(desktop.boxes.front().style, MessageStyle::Exclamation);
  }
};

// QTEST_MAIN builds the application object that the boxes and timers need and runs every private
// slot.
QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
