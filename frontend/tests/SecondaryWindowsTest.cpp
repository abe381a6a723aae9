// The preview window, the about and help windows and
// how closing the main window closes them.
#include <QAccessible>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "TestSupport.h"
#include "Version.h"
#include "frontend/AboutWindow.h"
#include "frontend/ColorLabel.h"
#include "frontend/ColorNumbers.h"
#include "frontend/HelpWindow.h"
#include "frontend/MainWindow.h"
#include "frontend/PreviewWindow.h"
#include "frontend/Text.h"
#include "frontend/Twips.h"

using namespace quillora;
using namespace quillora::testing;

namespace {

// Handles labels, buttons and group boxes. Any other widget gets a placeholder, so a layout row
// that names the wrong kind of widget fails its caption compare visibly.
QString captionOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* frame = qobject_cast<QGroupBox*>(widget)) return frame->title();
  return QStringLiteral("<no caption>");
}

// Settings with the given swatch numbers (rgb1..rgb5) and chosen colours.
std::string swatchSettings(const QList<int>& swatches) {
  // Every other value keeps its SettingsValues default. swatches must hold at least five entries,
  // one each for rgb1 to rgb5.
  SettingsValues values;
  for (int i = 0; i < 5; ++i) values.swatches[static_cast<std::size_t>(i)] = swatches[i];
  return settingsText(values);
}

// A window that deletes itself on close is removed by a posted DeferredDelete event. Flushing
// those events here lets QPointer checks see the deletion without running an event loop.
void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Expected colours of the preview's cells for swatches rgb1..rgb5.
void verifyPreviewColors(PreviewWindow* preview, const QList<int>& s) {
  // Roles: Label1's back is swatch 0. Head cells take swatch 3 behind swatch 4 text, other cells
  // swatch 2 behind swatch 1 text.
  QCOMPARE(control<ColorLabel>(preview, "Label1")->backColor(), s[0]);
  for (int i = 0; i < 6; ++i) {
    const QByteArray head = "Label2_" + QByteArray::number(i);
    const QByteArray cell = "Label3_" + QByteArray::number(i);
    QCOMPARE(control<ColorLabel>(preview, head.constData())->backColor(), s[3]);
    QCOMPARE(control<ColorLabel>(preview, cell.constData())->backColor(), s[2]);
    QCOMPARE(control<ColorLabel>(preview, head.constData())->foreColor(), s[4]);
    QCOMPARE(control<ColorLabel>(preview, cell.constData())->foreColor(), s[1]);
  }
}

// Records the order in which windows receive their close event.
class CloseRecorder : public QObject {
 public:
  // Object names in the order the close events arrived; cleared by callers when earlier events
  // must not count.
  QStringList closed;
  void watch(QWidget* window) {
    // Null pointers, for windows never opened, are skipped, so callers can pass all three windows
    // unchecked.
    if (window != nullptr) window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) closed << watched->objectName();
    // Returning false only observes, so each close event still reaches its window and the window's
    // own handling runs.
    return false;
  }
};

// Five swatch numbers for rgb1 to rgb5, in the order verifyPreviewColors indexes them.
const QList<int> kLoaded = {0, 15790320, 13990714, 14540253, 12303291};

}  // namespace

// Each test builds its own Desk and MainWindow, so no window, settings file or recorded desktop
// event carries from one test to the next.
class SecondaryWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // Applies the shared test style once, so pixel geometry from twipsToPixels matches the style the
  // windows use.
  void initTestCase() { useQuilloraStyle(); }

  // --- Preview -------------------------------------------------------------

  void previewLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    // Label1 has an empty caption; it is the coloured page area behind the sample table.
    QTest::newRow("Label1") << "Label1"
                            << "" << QRect(120, 120, 3735, 1575);
    // Label2_0 to 2 are the column heads and Label2_3 to 5 the row numbers, all in head colours.
    // The Label3 cells hold titles and lengths. Rows sit 360 twips apart, at tops 240, 600, 960
    // and 1320.
    const char* heads[6] = {"Track", "Title", "Length", "1", "2", "3"};
    const QRect headPlaces[6] = {{360, 240, 495, 255},  {960, 240, 1815, 255},
                                 {2880, 240, 735, 255}, {360, 600, 495, 255},
                                 {360, 960, 495, 255},  {360, 1320, 495, 255}};
    const char* cells[6] = {"Random Band - Track 1",
                            "Random Band - Track 2",
                            "Random Band - Track 3",
                            "5:24",
                            "2:18",
                            "7:47"};
    const QRect cellPlaces[6] = {{960, 600, 1815, 255},  {960, 960, 1815, 255},
                                 {960, 1320, 1815, 255}, {2880, 600, 735, 255},
                                 {2880, 960, 735, 255},  {2880, 1320, 735, 255}};
    for (int i = 0; i < 6; ++i) {
      QTest::addRow("Label2_%d", i)
          << QStringLiteral("Label2_%1").arg(i) << heads[i] << headPlaces[i];
      QTest::addRow("Label3_%d", i)
          << QStringLiteral("Label3_%1").arg(i) << cells[i] << cellPlaces[i];
    }
    QTest::newRow("Command1") << "Command1"
                              << "&OK" << QRect(2640, 2190, 1215, 375);
  }

  void previewLayout() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    Desk desk;
    // A playlist with a track of its own, to show that the preview's captions stay fixed sample
    // text whatever the list holds.
    writeBytes(desk.path("list.m3u"), "#EXTM3U\r\n#EXTINF:1,Other\r\n");
    // The "list" line points the settings at that playlist; the \r\n line end matches the rest of
    // the settings text.
    writeBytes(desk.settingsFile(), "list" + desk.stdPath("list.m3u") + "\r\n");
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "Command4");
    PreviewWindow* preview = main.previewWindow();
    QVERIFY(preview != nullptr);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Preview Colors"));
    // Taller than the classic 2280 by the contrast line's four lines.
    QCOMPARE(preview->size(),
             QSize(twipsToPixels(3960, preview->logicalDpiX(), twipsScale(*preview)),
                   twipsToPixels(2685, preview->logicalDpiY(), twipsScale(*preview))));
    // No parent widget, so the preview is its own top-level window and not drawn inside the main
    // window.
    QVERIFY(preview->parentWidget() == nullptr);  // no owner window
    QWidget* widget = control<QWidget>(preview, name.toLatin1().constData());
    QCOMPARE(captionOf(widget), caption);  // fixed, whatever the playlist
    // The overload taking a widget converts with that widget's DPI and scale, so the compare holds
    // at any scale factor.
    QCOMPARE(widget->geometry(), twipsToPixels(twips, *widget));
  }

  void previewColorsAfterActivation_data() {
    QTest::addColumn<QList<int>>("swatches");
    // Every swatch holds kButtonFaceColor, the start value.
    QTest::newRow("start state: every cell in the swatches' start colour") << QList<int>{
        kButtonFaceColor, kButtonFaceColor, kButtonFaceColor, kButtonFaceColor, kButtonFaceColor};
    QTest::newRow("loaded colours") << kLoaded;
    // Negative swatch numbers are stored as given. verifyPreviewColors compares the raw numbers,
    // while the palette checks below compare the colours actually painted.
    QTest::newRow("system colour references")
        << QList<int>{-2147483643, -2147483640, kButtonFaceColor, -2147483635, -2147483634};
  }

  void previewColorsAfterActivation() {
    QFETCH(QList<int>, swatches);
    Desk desk;
    writeBytes(desk.settingsFile(), swatchSettings(swatches));
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    // Both windows must become active in turn, so the colours are checked after the preview has
    // been activated.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    click(&main, "Command4");
    PreviewWindow* preview = main.previewWindow();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    verifyPreviewColors(preview, swatches);
    // What is shown: the swatches' own colours, system references resolved.
    QCOMPARE(control<ColorLabel>(preview, "Label1")->palette().color(QPalette::Window),
             control<ColorLabel>(&main, "rgb1")->palette().color(QPalette::Window));
    // The cells' text colour must match the rgb2 swatch, the fore colour role of Label3 cells.
    QCOMPARE(control<ColorLabel>(preview, "Label3_0")->palette().color(QPalette::WindowText),
             control<ColorLabel>(&main, "rgb2")->palette().color(QPalette::Window));
  }

  // While open, the preview follows every change in the main window at once
  // (it used to wait until it was activated again).
  void previewFollowsAtOnce() {
    Desk desk;
    writeBytes(desk.settingsFile(), swatchSettings(kLoaded));
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "Command4");
    PreviewWindow* preview = main.previewWindow();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    verifyPreviewColors(preview, kLoaded);
    // Back to the main window: a new Background colour shows at once.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Queues the answer the next colour dialog gives, so clicking btnBg picks colour number 255
    // without a dialog.
    desk.desktop.colorAnswers.push_back(255);
    click(&main, "btnBg");
    QList<int> changed = kLoaded;
    // Index 0 is the Background swatch, the one btnBg changes.
    changed[0] = 255;
    verifyPreviewColors(preview, changed);
    // Updating the preview must not activate it or take the focus from the main window.
    QVERIFY(QApplication::activeWindow() == &main);
  }

  // The table stands where the alignment puts it on the page.
  void previewFollowsTheAlignment_data() {
    QTest::addColumn<QString>("option");   // clicked in the main window
    QTest::addColumn<int>("classicLeft");  // of the first head cell, in twips
    // The classic left of the first head cell for each alignment, 180 twips apart: 180, 360, 540.
    QTest::newRow("Left") << "optTable_0" << 180;
    QTest::newRow("Center") << "optTable_1" << 360;
    QTest::newRow("Right") << "optTable_2" << 540;
  }

  void previewFollowsTheAlignment() {
    QFETCH(QString, option);
    QFETCH(int, classicLeft);
    Desk desk;
    // All three alignment flags False, so no alignment is chosen yet.
    writeBytes(desk.settingsFile(), "ali0False\r\nali1False\r\nali2False\r\n");
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "Command4");
    PreviewWindow* preview = main.previewWindow();
    // No alignment: a browser puts the table at the left.
    QCOMPARE(control<QWidget>(preview, "Label2_0")->x(),
             twipsToPixels(QRect(180, 240, 495, 255), *preview).x());
    // Clicking the option button sets the alignment in the main window, and the preview moves at
    // once.
    click(&main, option.toLatin1().constData());
    // Every cell moves with the table, from where the layout has it centred.
    const int shift = classicLeft - 360;
    const int headLefts[6] = {360, 960, 2880, 360, 360, 360};
    const int headTops[6] = {240, 240, 240, 600, 960, 1320};
    const int cellLefts[6] = {960, 960, 960, 2880, 2880, 2880};
    const int cellTops[6] = {600, 960, 1320, 600, 960, 1320};
    for (int i = 0; i < 6; ++i) {
      const QByteArray head = "Label2_" + QByteArray::number(i);
      const QByteArray cell = "Label3_" + QByteArray::number(i);
      QCOMPARE(control<QWidget>(preview, head.constData())->pos(),
               twipsToPixels(QRect(headLefts[i] + shift, headTops[i], 1, 1), *preview).topLeft());
      QCOMPARE(control<QWidget>(preview, cell.constData())->pos(),
               twipsToPixels(QRect(cellLefts[i] + shift, cellTops[i], 1, 1), *preview).topLeft());
    }
  }

  // The likeness of the chosen page style: the classic table, or the modern
  // one with its heading, totals and (when chosen) start times.
  void previewFollowsThePageStyle_data() {
    // Clicked in order, so a later click can undo an earlier one.
    QTest::addColumn<QStringList>("clicks");  // in the main window
    QTest::addColumn<bool>("modern");
    QTest::addColumn<bool>("startColumn");
    QTest::newRow("classic") << QStringList{} << false << false;
    QTest::newRow("modern") << QStringList{"optStyle_1"} << true << false;
    // chkStart is clicked only after the modern style is chosen.
    QTest::newRow("modern with start times")
        << QStringList{"optStyle_1", "chkStart"} << true << true;
    // Going back to classic hides the modern cells again, start column included, even with
    // chkStart still clicked.
    QTest::newRow("back to classic")
        << QStringList{"optStyle_1", "chkStart", "optStyle_0"} << false << false;
  }

  void previewFollowsThePageStyle() {
    QFETCH(QStringList, clicks);
    QFETCH(bool, modern);
    QFETCH(bool, startColumn);
    Desk desk;
    writeBytes(desk.settingsFile(), swatchSettings(kLoaded));
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "Command4");
    PreviewWindow* preview = main.previewWindow();
    for (const QString& name : clicks) click(&main, name.toLatin1().constData());
    // The classic cells and the modern parts are shown in turn, never together.
    QCOMPARE(control<QWidget>(preview, "Label2_0")->isVisible(), !modern);
    QCOMPARE(control<QWidget>(preview, "Label3_0")->isVisible(), !modern);
    QCOMPARE(control<QWidget>(preview, "lblHeading")->isVisible(), modern);
    QCOMPARE(control<QWidget>(preview, "lblTotals")->isVisible(), modern);
    // modernCell_<row>_<column>. Column 3 is the start column, shown only when start times are
    // chosen in the modern style.
    QCOMPARE(control<QWidget>(preview, "modernCell_1_1")->isVisible(), modern);
    QCOMPARE(control<QWidget>(preview, "modernCell_0_3")->isVisible(), startColumn);
    // The head of the start column carries its caption even while it is hidden.
    QCOMPARE(label(preview, "modernCell_0_3"), QStringLiteral("Start"));
    // The modern cells in the colours' roles: the head row and the numbers
    // highlighted, the other cells in the table's colours.
    QCOMPARE(control<ColorLabel>(preview, "modernCell_0_1")->backColor(), kLoaded[3]);
    QCOMPARE(control<ColorLabel>(preview, "modernCell_2_0")->foreColor(), kLoaded[4]);
    QCOMPARE(control<ColorLabel>(preview, "modernCell_2_1")->backColor(), kLoaded[2]);
    QCOMPARE(control<ColorLabel>(preview, "modernCell_2_2")->foreColor(), kLoaded[1]);
    QCOMPARE(control<ColorLabel>(preview, "lblHeading")->backColor(), kLoaded[0]);
  }

  void previewWarnsOfHardToReadColours_data() {
    // Each entry is a #RRGGBB value, or the button's own caption for a colour not chosen yet.
    QTest::addColumn<QStringList>("colors");  // background, text, table, highlight, highlight text
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("warning");
    // The line shown when every pair reaches 4.5:1.
    const QString fine =
        QStringLiteral("Every text stands out from its background (4.5:1 or more).");
    QTest::newRow("readable") << QStringList{"#FFFFFF", "#000000", "#FFFFFF", "#000080", "#FFFFFF"}
                              << fine << false;
    // All five still hold their button captions, so no ratio can be worked out.
    QTest::newRow("nothing chosen yet")
        << QStringList{"Background", "Text", "Table BG", "Highlight BG", "Highlight Text"}
        << "No color is chosen yet." << false;
    // Unchosen colours are listed by caption, in settings order. The pairs that can be judged are
    // readable, so no warning.
    QTest::newRow("two not chosen yet")
        << QStringList{"#FFFFFF", "Text", "#FFFFFF", "Highlight BG", "#FFFFFF"}
        << "Not chosen yet: Text, Highlight BG." << false;
    // Only one pair fails and only that pair is named, its ratio rounded to one decimal place.
    QTest::newRow("light grey text on silver cells")
        << QStringList{"#000000", "#F0F0F0", "#C0C0C0", "#000080", "#FFFF00"}
        << "Hard to read, below 4.5:1: text on table cells 1.6:1." << true;
    // Each failing pair is listed in a fixed order. A ratio that would round up to 4.5 is shown to
    // two places (4.47) so it does not read as passing.
    QTest::newRow("every pair, one just short")
        << QStringList{"#777777", "#777777", "#787878", "#FFFFFF", "#777777"}
        << "Hard to read, below 4.5:1: text on background 1.0:1; text on table cells 1.0:1; "
           "highlight text on highlight cells 4.47:1."
        << true;
  }

  void previewWarnsOfHardToReadColours() {
    QFETCH(QStringList, colors);
    QFETCH(QString, line);
    QFETCH(bool, warning);
    Desk desk;
    SettingsValues values;
    // The five page colours go straight into the settings text, not through the swatches.
    values.page.bgColor = colors[0].toStdString();
    values.page.textColor = colors[1].toStdString();
    values.page.tableColor = colors[2].toStdString();
    values.page.hlColor = colors[3].toStdString();
    values.page.hltextColor = colors[4].toStdString();
    writeBytes(desk.settingsFile(), settingsText(values));
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "Command4");
    PreviewWindow* preview = main.previewWindow();
    auto* contrast = control<ColorLabel>(preview, "lblContrast");
    QCOMPARE(contrast->text(), line);
    // Only a warning changes the line's fore colour away from kButtonTextColor.
    QCOMPARE(contrast->foreColor() != kButtonTextColor, warning);  // in red
    // The accessible description repeats the line, so a screen reader speaks the same warning.
    QCOMPARE(contrast->accessibleDescription(), line);
    QVERIFY(contrast->isVisible());
    // A readable colour chosen in the main window clears it at once.
    if (warning) {
      // Backgrounds take one colour number and texts the other, so every pair ends up far apart.
      const std::pair<const char*, int> fixes[] = {{"btnBg", 16777215},
                                                   {"btnTxt", 0},
                                                   {"btnTable", 16777215},
                                                   {"btnHl", 0},
                                                   {"btnHltext", 16777215}};
      for (const auto& [button, number] : fixes) {
        // Each click consumes the queued answer of its own colour dialog, so answer and button go
        // in pairs.
        desk.desktop.colorAnswers.push_back(number);
        click(&main, button);
      }
      // After the last button the line must be back to the readable text, with no reopening of the
      // preview.
      QCOMPARE(contrast->text(),
               QStringLiteral("Every text stands out from its background (4.5:1 or more)."));
    }
  }

  void previewButtonAgainRecolours() {
    Desk desk;
    writeBytes(desk.settingsFile(), swatchSettings(kLoaded));
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "Command4");
    PreviewWindow* preview = main.previewWindow();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    // The queued answer goes to btnHltext, the highlight text swatch (index 4).
    desk.desktop.colorAnswers.push_back(65280);
    click(&main, "btnHltext");
    // A second click on the preview button reuses and raises the open window rather than making
    // another.
    click(&main, "Command4");
    QCOMPARE(main.previewWindow(), preview);  // the same window, in front
    QVERIFY(preview->isVisible());
    QList<int> changed = kLoaded;
    changed[4] = 65280;
    verifyPreviewColors(preview, changed);
  }

  void previewOkHidesAndCloseDiscards() {
    Desk desk;
    writeBytes(desk.settingsFile(), swatchSettings(kLoaded));
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "Command4");
    QPointer<PreviewWindow> preview = main.previewWindow();
    // Moved before hiding, to prove that OK keeps the same window, with its position, for the next
    // opening.
    preview->move(40, 50);
    click(preview, "Command1");  // OK
    QVERIFY(!preview->isVisible());
    // Flushing deferred deletes shows that OK only hid the window: the QPointer still holds it.
    deleteClosedWindows();
    QVERIFY(preview != nullptr);
    click(&main, "Command4");
    QCOMPARE(main.previewWindow(), preview.data());
    QCOMPARE(preview->pos(), QPoint(40, 50));
    // Opening and hiding the preview writes nothing: the background label still shows its caption.
    QCOMPARE(label(&main, "lblBg"), QStringLiteral("Background"));  // settings untouched
    QVERIFY(desk.desktop.events.empty());
    // The close box discards it; the next click makes a new one.
    preview->close();
    deleteClosedWindows();
    QVERIFY(preview == nullptr);
    QVERIFY(main.previewWindow() == nullptr);
    click(&main, "Command4");
    QVERIFY(main.previewWindow() != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(main.previewWindow()));
    verifyPreviewColors(main.previewWindow(), kLoaded);
  }

  // --- About ---------------------------------------------------------------

  void aboutLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    // Adds one row named after the control, so each control's failure is reported under its own
    // name.
    auto row = [](const char* name, const QString& caption, QRect twips) {
      QTest::newRow(name) << name << caption << twips;
    };
    row("Label2", "Application:", {120, 120, 930, 255});
    // The caption carries kVersion, turned into a QString with qText.
    row("Label1", "Quillora (version " + qText(kVersion) + ")", {1080, 120, 2895, 255});
    row("Label11", "Published:", {120, 600, 930, 255});
    row("Label12", "8/26/2002", {1080, 600, 1935, 255});
    row("Label3", "Author:", {120, 1080, 930, 255});
    row("Label4", "The Quillora Team (quillora)", {1080, 1080, 2535, 255});
    row("Label5", "E-Mail:", {120, 1560, 930, 255});
    row("Label6", "team@quillora.app", {1080, 1560, 3255, 255});
    row("Label7", "Web Page:", {120, 2040, 930, 255});
    row("Label8", "https://quillora.app/", {1080, 2040, 3015, 255});
    row("Label9", "Use:", {120, 2520, 930, 255});
    // Taller than the other labels (615 twips against 255), to give the long text more than one
    // line.
    row("Label10",
        "Make a customized HTML page showing the files in your playlist without having Winamp "
        "open.",
        {1080, 2520, 3015, 615});
    row("Command1", "&Close", {3000, 3360, 1095, 375});
  }

  void aboutLayout() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "btnAbout");
    AboutWindow* about = main.aboutWindow();
    QVERIFY(about != nullptr);
    QVERIFY(about->isVisible());
    QVERIFY(about->parentWidget() == nullptr);
    QCOMPARE(about->windowTitle(), QStringLiteral("About Quillora"));
    // The window size in twips, through the same conversion as the controls' geometry.
    QCOMPARE(about->size(), QSize(twipsToPixels(4215, about->logicalDpiX(), twipsScale(*about)),
                                  twipsToPixels(3840, about->logicalDpiY(), twipsScale(*about))));
    QWidget* widget = control<QWidget>(about, name.toLatin1().constData());
    QCOMPARE(captionOf(widget), caption);
    QCOMPARE(widget->geometry(), twipsToPixels(twips, *widget));
    // A caption that names the team must begin with the article before it.
    QVERIFY(!caption.contains(QLatin1String("Quillora Team")) ||
            caption.startsWith(QLatin1String("The Quillora Team")));
  }

  void aboutLinks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::newRow("e-mail") << "Label6"
                            << "mailto:team@quillora.app";
    QTest::newRow("web page") << "Label8"
                              << "https://quillora.app/";
  }

  void aboutLinks() {
    QFETCH(QString, name);
    QFETCH(QString, address);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "btnAbout");
    auto* link = control<ColorLabel>(main.aboutWindow(), name.toLatin1().constData());
    // The palette's link colour, underlined, with a pointing hand.
    QCOMPARE(link->foregroundRole(), QPalette::Link);
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    // A link to assistive tools, which press it as a click does.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(link);
    QCOMPARE(reader->role(), QAccessible::Link);
    QCOMPARE(reader->text(QAccessible::Name), link->text());
    QVERIFY(reader->actionInterface() != nullptr);
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(qStrings(desk.desktop.openedUrls), QStringList{address});
    // Both lists are cleared so the mouse click below is counted on its own.
    desk.desktop.openedUrls.clear();
    desk.desktop.events.clear();
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(qStrings(desk.desktop.openedUrls), QStringList{address});
    // A mouse click records exactly one "url" event in the desktop.
    QCOMPARE(qStrings(desk.desktop.events), QStringList{"url"});
    // A press that ends outside the label is no click.
    QTest::mousePress(link, Qt::LeftButton);
    // A release at (-5, -5), outside the label, must not count as a click; the count stays at the
    // one URL before it.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(desk.desktop.openedUrls.size(), std::size_t(1));
  }

  void aboutCloseHidesAndAboutShowsTheSameWindow() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "btnAbout");
    QPointer<AboutWindow> about = main.aboutWindow();
    click(&main, "btnAbout");
    // A second About click reuses the open window.
    QCOMPARE(main.aboutWindow(), about.data());  // no second window
    // Close only hides; flushing deferred deletes afterwards proves the window still exists.
    click(about, "Command1");                    // &Close
    QVERIFY(!about->isVisible());
    deleteClosedWindows();
    QVERIFY(about != nullptr);
    click(&main, "btnAbout");
    QCOMPARE(main.aboutWindow(), about.data());
    QVERIFY(about->isVisible());
    QVERIFY(main.isVisible());  // the main window stays usable
    // The close box deletes the window, so the next About click makes a new one.
    about->close();             // the close box discards it
    deleteClosedWindows();
    QVERIFY(about == nullptr);
    click(&main, "btnAbout");
    QVERIFY(main.aboutWindow() != nullptr);
  }

  // --- Help ----------------------------------------------------------------

  void helpLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Frame1") << "Frame1"
                            << "formHelp"
                            << "Version" << QRect(120, 4560, 1215, 495);
    // Clear of the frame's title and border.
    QTest::newRow("Label1") << "Label1"
                            << "Frame1" << qText(kVersion) << QRect(120, 210, 975, 240);
    QTest::newRow("Command1") << "Command1"
                              << "formHelp"
                              << "&Back" << QRect(3720, 4680, 735, 375);
    QTest::newRow("Command2") << "Command2"
                              << "formHelp"
                              << "&Close" << QRect(5400, 4680, 735, 375);
  }

  void helpLayout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "btnHelp");
    HelpWindow* help = main.helpWindow();
    QVERIFY(help != nullptr && help->isVisible());
    QVERIFY(help->parentWidget() == nullptr);
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    // The help window's size in twips, through the window's own DPI and scale.
    QCOMPARE(help->size(), QSize(twipsToPixels(6375, help->logicalDpiX(), twipsScale(*help)),
                                 twipsToPixels(5160, help->logicalDpiY(), twipsScale(*help))));
    QCOMPARE(control<QWidget>(help, "webHelp")->geometry(),
             twipsToPixels(QRect(120, 120, 6135, 4410), *help));  // ends above Frame1
    QWidget* widget = control<QWidget>(help, name.toLatin1().constData());
    // Checks the parent, because Label1 lives in the frame while the buttons and the frame live in
    // the window itself.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(captionOf(widget), caption);
    QCOMPARE(widget->geometry(), twipsToPixels(twips, *widget));
    if (name == QLatin1String("Label1")) {
      // Only the horizontal part of the alignment is compared: the version is centred in its
      // frame.
      QCOMPARE(control<QLabel>(help, "Label1")->alignment() & Qt::AlignHorizontal_Mask,
               Qt::AlignHCenter);
    }
  }

  void helpPageTells_data() {
    QTest::addColumn<QString>("phrase");
    // Each phrase becomes its own row, so a missing one is reported by name.
    for (const char* phrase : {"Quillora Help",
                               "Choose List",
                               "Save As",
                               "Webpage Color Settings",
                               "Background",
                               "Text",
                               "Table BG",
                               "Highlight BG",
                               "Highlight Text",
                               "Table Alignment",
                               "Left",
                               "Center",
                               "Right",
                               "Exit",
                               "Help",
                               "About",
                               "Preview Colors",
                               "Save Settings",
                               "Compile",
                               "Open Page",
                               "Page style:",
                               "Classic",
                               "Modern",
                               "Start times",
                               "4.5:1",
                               "Escape",
                               "Quillora.cfg",
                               "ali0",
                               "rgb1",
                               "hlte",
                               "brisko",
                               "Back",
                               "Close",
                               "https://quillora.app/help.html",
                               "team@quillora.app",
                               ".m3u8"}) {
      QTest::newRow(phrase) << phrase;
    }
  }

  void helpPageTells() {
    QFETCH(QString, phrase);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "btnHelp");
    QTextBrowser* browser = main.helpWindow()->browser();
    // The page is loaded from the resource system, not from a file on disk.
    QCOMPARE(browser->source(), QUrl(QStringLiteral("qrc:/help/help.html")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("Quillora Help"));
    // Searched in the plain text, so markup and links around a phrase make no difference.
    QVERIFY2(browser->toPlainText().contains(phrase), qPrintable(phrase));
  }

  void helpPageLinksLeadSomewhere() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "btnHelp");
    QTextDocument* page = main.helpWindow()->browser()->document();
    QStringList names;
    QStringList hrefs;
    // Walks every fragment of every block, collecting anchor names and the hrefs of links.
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (!format.isAnchor()) continue;
        names << format.anchorNames();
        if (!format.anchorHref().isEmpty()) hrefs << format.anchorHref();
      }
    }
    // The page must hold at least eight links, so an empty or broken page cannot pass the loop
    // below.
    QVERIFY(hrefs.size() >= 8);
    for (const QString& href : hrefs) {
      // A #link must have an anchor of that name on the page. Any other link must lead to the
      // project site or its mail address.
      if (href.startsWith(u'#')) {
        QVERIFY2(names.contains(href.mid(1)), qPrintable(href));
      } else {
        QVERIFY2(href.startsWith(QLatin1String("https://quillora.app/")) ||
                     href == QLatin1String("mailto:team@quillora.app"),
                 qPrintable(href));
      }
    }
  }

  void helpBackWithoutHistoryDoesNothing() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "btnHelp");
    HelpWindow* help = main.helpWindow();
    // With no history, Back leaves the page where it is, keeps the window open and sends nothing
    // to the desktop.
    click(help, "Command1");  // Back
    QCOMPARE(help->browser()->source(), QUrl(QStringLiteral("qrc:/help/help.html")));
    QVERIFY(help->isVisible());
    QVERIFY(desk.desktop.events.empty());
  }

  void helpFollowBackAndClose() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "btnHelp");
    QPointer<HelpWindow> help = main.helpWindow();
    QTextBrowser* browser = help->browser();
    const QUrl page(QStringLiteral("qrc:/help/help.html"));
    // Emitting anchorClicked acts as a click on an in-page link, moving the source to that
    // fragment.
    emit browser->anchorClicked(QUrl(QStringLiteral("#settings")));
    QCOMPARE(browser->source(), QUrl(QStringLiteral("qrc:/help/help.html#settings")));
    click(help, "Command1");  // Back
    QCOMPARE(browser->source(), page);
    emit browser->anchorClicked(QUrl(QStringLiteral("#brisko")));
    // Close hides the window and resets its source to the help page, but the browser's history is
    // kept.
    click(help, "Command2");  // Close: hidden, then back at the help page
    QVERIFY(!help->isVisible());
    QCOMPARE(browser->source(), page);
    click(&main, "btnHelp");
    QCOMPARE(main.helpWindow(), help.data());
    QVERIFY(help->isVisible());
    QCOMPARE(browser->source(), page);
    // The history lives on while the window does: Back goes past the help page.
    click(help, "Command1");
    QCOMPARE(browser->source(), QUrl(QStringLiteral("qrc:/help/help.html#brisko")));
    QVERIFY(desk.desktop.events.empty());
    // The close box discards the window; the next one starts afresh.
    help->close();
    deleteClosedWindows();
    QVERIFY(help == nullptr);
    click(&main, "btnHelp");
    QCOMPARE(main.helpWindow()->browser()->source(), page);
    QVERIFY(!main.helpWindow()->browser()->isBackwardAvailable());
  }

  void helpWebLinksOpenInTheDesktop_data() {
    QTest::addColumn<QString>("link");
    QTest::newRow("online help") << "https://quillora.app/help.html";
    QTest::newRow("home page") << "https://quillora.app/";
    QTest::newRow("mail") << "mailto:team@quillora.app";
  }

  void helpWebLinksOpenInTheDesktop() {
    QFETCH(QString, link);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "btnHelp");
    QTextBrowser* browser = main.helpWindow()->browser();
    // An outside link opens through the desktop, while the browser stays on the help page.
    emit browser->anchorClicked(QUrl(link));
    QCOMPARE(qStrings(desk.desktop.openedUrls), QStringList{link});
    QCOMPARE(browser->source(), QUrl(QStringLiteral("qrc:/help/help.html")));
  }

  // --- Keys ------------------------------------------------------------------

  void keysCloseTheWindows_data() {
    QTest::addColumn<QString>("opener");   // the main window's button
    QTest::addColumn<QString>("focused");  // the control that has the focus
    QTest::addColumn<int>("key");
    QTest::newRow("preview, Return on OK") << "Command4"
                                           << "Command1" << int(Qt::Key_Return);
    QTest::newRow("preview, keypad Enter on OK") << "Command4"
                                                 << "Command1" << int(Qt::Key_Enter);
    QTest::newRow("preview, Escape") << "Command4"
                                     << "Command1" << int(Qt::Key_Escape);
    QTest::newRow("about, Return on Close") << "btnAbout"
                                            << "Command1" << int(Qt::Key_Return);
    QTest::newRow("about, keypad Enter on Close") << "btnAbout"
                                                  << "Command1" << int(Qt::Key_Enter);
    QTest::newRow("about, Escape") << "btnAbout"
                                   << "Command1" << int(Qt::Key_Escape);
    QTest::newRow("help, Return on Close") << "btnHelp"
                                           << "Command2" << int(Qt::Key_Return);
    QTest::newRow("help, keypad Enter on Close") << "btnHelp"
                                                 << "Command2" << int(Qt::Key_Enter);
    // Escape also works while the focus is inside the page itself.
    QTest::newRow("help, Escape in the page") << "btnHelp"
                                              << "webHelp" << int(Qt::Key_Escape);
    // Escape on a focused Back closes the window; it does not go back.
    QTest::newRow("help, Escape on Back") << "btnHelp"
                                          << "Command1" << int(Qt::Key_Escape);
  }

  void keysCloseTheWindows() {
    QFETCH(QString, opener);
    QFETCH(QString, focused);
    QFETCH(int, key);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, opener.toLatin1().constData());
    QWidget* window = opener == QLatin1String("Command4") ? main.previewWindow()
                      : opener == QLatin1String("btnAbout")
                          ? main.aboutWindow()
                          : static_cast<QWidget*>(main.helpWindow());
    // The window must be active before keys are sent, or they could reach the main window instead.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The help window first moves to a fragment, so the check below shows that closing by key also
    // resets the source.
    if (auto* help = qobject_cast<HelpWindow*>(window)) {
      emit help->browser()->anchorClicked(QUrl(QStringLiteral("#settings")));
    }
    QWidget* target = control<QWidget>(window, focused.toLatin1().constData());
    target->setFocus(Qt::TabFocusReason);
    // Return and keypad Enter press the focused button; Escape closes the window from any control.
    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(!window->isVisible());  // hidden as its own button hides it
    deleteClosedWindows();
    // A preview closed by key is only hidden, as OK hides it; it survives the deferred deletes.
    QVERIFY(main.previewWindow() != nullptr || opener != QLatin1String("Command4"));
    if (auto* help = qobject_cast<HelpWindow*>(window)) {
      QCOMPARE(help->browser()->source(), QUrl(QStringLiteral("qrc:/help/help.html")));
    }
    // No key route may reach the desktop, by opening a link or otherwise.
    QVERIFY(desk.desktop.events.empty());
  }

  void returnOnHelpBackGoesBack() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "btnHelp");
    HelpWindow* help = main.helpWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTextBrowser* browser = help->browser();
    emit browser->anchorClicked(QUrl(QStringLiteral("#settings")));
    auto* back = control<QPushButton>(help, "Command1");
    back->setFocus(Qt::TabFocusReason);
    // Keypad Enter on a focused Back presses Back and goes back, and the help window stays open.
    QTest::keyClick(back, Qt::Key_Enter);
    QCOMPARE(browser->source(), QUrl(QStringLiteral("qrc:/help/help.html")));
    QVERIFY(help->isVisible());
  }

  // The main window owns its secondary windows: when it goes, they go too,
  // without close handling, also one whose close box was pressed a moment
  // before (its deletion still pending).
  void endingMainDeletesTheOthers_data() {
    QTest::addColumn<bool>("aboutClosedFirst");
    QTest::newRow("all open") << false;
    QTest::newRow("about closed, its deletion pending") << true;
  }

  void endingMainDeletesTheOthers() {
    QFETCH(bool, aboutClosedFirst);
    Desk desk;
    // Held in a unique_ptr, so reset() deletes the main window directly, with no close event of
    // its own.
    auto main = std::make_unique<MainWindow>(desk.platform, desk.desktop);
    main->show();
    for (const char* button : {"Command4", "btnAbout", "btnHelp"}) click(main.get(), button);
    // QPointers turn null when their window is deleted, which the loops below check.
    QPointer<QWidget> windows[3] = {main->previewWindow(), main->aboutWindow(), main->helpWindow()};
    CloseRecorder recorder;
    for (QWidget* window : windows) recorder.watch(window);
    if (aboutClosedFirst) {
      // Closing About posts its deletion. The event it records is cleared so only events during
      // the main window's deletion are compared.
      windows[1]->close();
      recorder.closed.clear();
    }
    main.reset();
    // Deleting the main window must delete the others without sending any of them a close event.
    QCOMPARE(recorder.closed, QStringList());
    for (const QPointer<QWidget>& window : windows) QVERIFY(window == nullptr);
    // Flushing a deferred delete that may still be pending must not touch the windows already
    // deleted.
    deleteClosedWindows();  // nothing left to delete twice
  }

  // --- Accessibility -------------------------------------------------------

  // What assistive technology reads, through Qt's accessibility interfaces.
  void accessibleNamesAndDescriptions_data() {
    QTest::addColumn<QString>("window");  // opened with this main window button; "" for Form1
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    // "*" skips the description check. %1 is replaced with the Desk folder path before comparing.
    QTest::addColumn<QString>("description");  // "*" for any; %1 is the folder
    QTest::newRow("playlist path") << ""
                                   << "lblFile"
                                   << "Playlist"
                                   << "%1/list.m3u";
    QTest::newRow("page path, none chosen") << ""
                                            << "lblSave"
                                            << "Page"
                                            << "none chosen";
    QTest::newRow("a colour text") << ""
                                   << "lblBg"
                                   << "Background color"
                                   << "#000000";
    QTest::newRow("a swatch says its colour") << ""
                                              << "rgb1"
                                              << "Background color sample"
                                              << "#000000";
    // Only swatch 0 is set in the settings below, so rgb2 has no colour.
    QTest::newRow("a swatch with no colour") << ""
                                             << "rgb2"
                                             << "Text color sample"
                                             << "not chosen";
    QTest::newRow("a colour button") << ""
                                     << "btnHltext"
                                     << "Highlight Text"
                                     << "Chooses the highlight text color";
    // The accessible name drops the mnemonic ampersand that the button's caption carries.
    QTest::newRow("a button's name has no access mark") << ""
                                                        << "btnFile"
                                                        << "Choose List"
                                                        << "Chooses the playlist";
    // Empty strings are expected for both name and description of this control.
    QTest::newRow("the hidden focus holder is not there") << ""
                                                          << "Command3"
                                                          << ""
                                                          << "";
    QTest::newRow("a frame") << ""
                             << "Frame1"
                             << "Webpage Color Settings"
                             << "*";
    QTest::newRow("start times") << ""
                                 << "chkStart"
                                 << "Start times"
                                 << "*";
    QTest::newRow("links") << ""
                           << "chkLinks"
                           << "Links and player"
                           << "*";
    QTest::newRow("the contrast line") << "Command4"
                                       << "lblContrast"
                                       << "Readability"
                                       << "*";
    QTest::newRow("the e-mail link") << "btnAbout"
                                     << "Label6"
                                     << "team@quillora.app"
                                     << "Opens your mail program";
    QTest::newRow("the help page") << "btnHelp"
                                   << "webHelp"
                                   << "Help page"
                                   << "*";
  }

  void accessibleNamesAndDescriptions() {
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QFETCH(QString, description);
    Desk desk;
    SettingsValues values;
    // The list path, background colour and swatch 0 are the values the rows expect; everything
    // else keeps its default.
    values.page.listPath = desk.stdPath("list.m3u");
    values.page.bgColor = "#000000";
    values.swatches[0] = 0;
    writeBytes(desk.settingsFile(), settingsText(values));
    MainWindow main(desk.platform, desk.desktop);
    QWidget* shown = &main;
    if (!window.isEmpty()) {
      // The named main window button opens the window whose control is read.
      click(&main, window.toLatin1().constData());
      shown = window == QLatin1String("Command4")   ? main.previewWindow()
              : window == QLatin1String("btnAbout") ? main.aboutWindow()
                                                    : static_cast<QWidget*>(main.helpWindow());
    }
    QAccessibleInterface* reader =
        QAccessible::queryAccessibleInterface(control<QWidget>(shown, name.toLatin1().constData()));
    QVERIFY(reader != nullptr);
    QCOMPARE(reader->text(QAccessible::Name), accessibleName);
    if (description != QLatin1String("*")) {
      // arg() puts the Desk folder into the expected text, so the playlist row compares the full
      // path.
      QCOMPARE(reader->text(QAccessible::Description), description.arg(desk.folder.path()));
    }
  }

  // Every control a user can see or reach has a name to be read by.
  void everyControlHasAnAccessibleName() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "Command4");
    click(&main, "btnAbout");
    click(&main, "btnHelp");
    for (QWidget* window : std::initializer_list<QWidget*>{&main, main.previewWindow(),
                                                           main.aboutWindow(), main.helpWindow()}) {
      // findChildren is recursive, so controls inside frames are checked too.
      for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Qt's own parts of a control, named or not.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
          continue;
        // Hidden and unfocusable widgets cannot be seen or reached, so they need no name.
        if (!widget->isVisibleTo(window) && widget->focusPolicy() == Qt::NoFocus) continue;
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
        // A widget that the accessibility layer reports as invisible is skipped in the same way.
        if (reader != nullptr && reader->state().invisible) continue;
        QVERIFY2(reader != nullptr && !reader->text(QAccessible::Name).isEmpty(),
                 qPrintable(window->objectName() + "/" + widget->objectName()));
      }
    }
  }

  // The preview's sample reads row by row, as the table it shows.
  void previewReadsInRowOrder() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "Command4");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(main.previewWindow());
    QStringList read;
    // Children are read in their accessibility order. Invisible ones, such as the hidden modern
    // cells, are left out.
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* child = window->child(i);
      if (child->state().invisible) continue;
      read << child->text(QAccessible::Name);
    }
    const QStringList classic = {"Track",
                                 "Title",
                                 "Length",
                                 "1",
                                 "Random Band - Track 1",
                                 "5:24",
                                 "2",
                                 "Random Band - Track 2",
                                 "2:18",
                                 "3",
                                 "Random Band - Track 3",
                                 "7:47"};
    // Checked with contains, so other controls read before or after the table, such as OK or the
    // contrast line, do not matter.
    QVERIFY2(read.join(u'|').contains(classic.join(u'|')), qPrintable(read.join(u'|')));
  }

  void aboutLinksWorkByKeyboard() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "btnAbout");
    AboutWindow* about = main.aboutWindow();
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The focus starts on Close, so Return closes the window.
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(about, "Command1"));
    // Tab moves from Close to the mail link, Return opens it, and a second Tab reaches the web
    // link, which Space opens.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Label6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Label8"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Both addresses are opened, in the order the keys were pressed.
    QCOMPARE(qStrings(desk.desktop.openedUrls),
             (QStringList{"mailto:team@quillora.app", "https://quillora.app/"}));
    // The focus frame is drawn on a link however the focus came to it.
    auto* link = control<ColorLabel>(about, "Label8");
    // Pictures without and with focus must differ, so the focus frame is drawn even for a focus
    // set in code rather than by Tab.
    link->clearFocus();
    const QImage unfocused = link->grab().toImage();
    link->setFocus(Qt::OtherFocusReason);
    QVERIFY(link->grab().toImage() != unfocused);
  }

  // In About, Return at once closes the window rather than write a mail.
  void aboutReturnCloses() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "btnAbout");
    AboutWindow* about = main.aboutWindow();
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The focus starts on Close, so Return hides the window and opens no link.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!about->isVisible());
    QVERIFY(desk.desktop.openedUrls.empty());
  }

  // In a dark colour set, the links take the set's own link colour.
  void aboutLinksInADarkColourSet() {
    const QPalette before = QApplication::palette();
    // The guard puts the original palette back even if a check fails.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    QApplication::setPalette(dark);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "btnAbout");
    auto* link = control<ColorLabel>(main.aboutWindow(), "Label6");
    // The link colour comes from the application palette's Link role, not from a fixed colour.
    QCOMPARE(link->palette().color(link->foregroundRole()), QColor(0x8A, 0xB4, 0xF8));
  }

  // --- Closing the main window ---------------------------------------------

  void closingMainClosesTheOthers_data() {
    QTest::addColumn<QStringList>("opened");  // in the order they are opened
    QTest::addColumn<QStringList>("hidden");  // opened, then hidden with their own button
    QTest::addColumn<QStringList>("closed");  // close events while the main window closes
    QTest::newRow("all three, opened in another order")
        << QStringList{"btnHelp", "btnAbout", "Command4"} << QStringList{}
        << QStringList{"Form2", "formAbout", "formHelp"};
    QTest::newRow("hidden ones too")
        << QStringList{"Command4", "btnAbout", "btnHelp"} << QStringList{"Form2", "formHelp"}
        << QStringList{"Form2", "formAbout", "formHelp"};
    QTest::newRow("only help") << QStringList{"btnHelp"} << QStringList{}
                               << QStringList{"formHelp"};
    // With no secondary windows open, closing the main window sends no other close event.
    QTest::newRow("none") << QStringList{} << QStringList{} << QStringList{};
  }

  void closingMainClosesTheOthers() {
    QFETCH(QStringList, opened);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, closed);
    Desk desk;
    // Created with new and WA_DeleteOnClose, so close() posts the main window's own deletion,
    // watched through mainAlive.
    auto* main = new MainWindow(desk.platform, desk.desktop);
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    for (const QString& button : opened) click(main, button.toLatin1().constData());
    QPointer<QWidget> windows[3] = {main->previewWindow(), main->aboutWindow(), main->helpWindow()};
    CloseRecorder recorder;
    for (QWidget* window : windows) recorder.watch(window);
    for (QWidget* window : windows) {
      if (window != nullptr && hidden.contains(window->objectName())) {
        // The help window's Close button is Command2; the others close with Command1.
        const char* button =
            window->objectName() == QLatin1String("formHelp") ? "Command2" : "Command1";
        click(window, button);
        QVERIFY(!window->isVisible());
      }
    }
    QPointer<MainWindow> mainAlive = main;
    // close() returns true only when the close event was accepted.
    QVERIFY(main->close());
    QCOMPARE(recorder.closed, closed);
    deleteClosedWindows();
    // After the deferred deletes run, the main window and every secondary window are gone.
    QVERIFY(mainAlive == nullptr);
    for (const QPointer<QWidget>& window : windows) QVERIFY(window == nullptr);
    QVERIFY(desk.desktop.events.empty());
  }
};

// QTEST_MAIN builds the application object and runs every private slot, with each data row as its
// own case.
QTEST_MAIN(SecondaryWindowsTest)
#include "SecondaryWindowsTest.moc"
