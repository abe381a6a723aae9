// The main window, driven through its
// controls with the scripted platform.
#include <QButtonGroup>
#include <QGroupBox>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "TestSupport.h"
#include "Version.h"
#include "compiler/FileTypes.h"
#include "compiler/pages/PageMarkup.h"
#include "frontend/AboutWindow.h"
#include "frontend/CaptionFit.h"
#include "frontend/ColorLabel.h"
#include "frontend/ColorSwatch.h"
#include "frontend/HelpWindow.h"
#include "frontend/MainWindow.h"
#include "frontend/PreviewWindow.h"
#include "frontend/RecentPlaylists.h"
#include "frontend/Text.h"
#include "frontend/Twips.h"
#include "frontend/WindowFont.h"
#include "support/KeptPages.h"

using namespace quillora;
using namespace quillora::testing;

namespace {

// Reads a caption the way each kind shows it: a label's text, a button's or option's text, a group
// box's title. Any other widget gives "<no caption>", which no row expects.
QString captionOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* frame = qobject_cast<QGroupBox*>(widget)) return frame->title();
  return QStringLiteral("<no caption>");
}

// Parallel tables indexed by colour row 0 to 4 (Background, Text, Table BG, Highlight BG,
// Highlight Text): one index names the label, swatch, button and chooser title of the same row.
const char* const kLabels[5] = {"lblBg", "lblText", "lblTable", "lblHl", "lblHltext"};
const char* const kSwatches[5] = {"rgb1", "rgb2", "rgb3", "rgb4", "rgb5"};
const char* const kColorButtons[5] = {"btnBg", "btnTxt", "btnTable", "btnHl", "btnHltext"};
const char* const kChooserTitles[5] = {"Background color", "Text color", "Table cell color",
                                       "Highlight cell color", "Highlight text color"};

// The five colour texts in row order, comparable with kPlaceholders or a row's colours.
QStringList colorTexts(QWidget* window) {
  QStringList texts;
  for (const char* name : kLabels) texts << label(window, name);
  return texts;
}

// The numbers the five swatches hold, in row order; an uncoloured swatch holds kButtonFaceColor.
QList<int> swatchNumbers(QWidget* window) {
  QList<int> numbers;
  for (const char* name : kSwatches) numbers << control<ColorLabel>(window, name)->backColor();
  return numbers;
}

// Encodes the three alignment options as three characters, '1' for checked: "010" is Center alone,
// "000" none. settingsFor reads the same form.
QString alignment(QWidget* window) {
  QString chosen;
  for (int i = 0; i < 3; ++i) {
    const QByteArray name = "optTable_" + QByteArray::number(i);
    chosen += control<QRadioButton>(window, name.constData())->isChecked() ? u'1' : u'0';
  }
  return chosen;
}

// What each colour label shows while no colour is chosen; the writer saves these texts as they
// are, as settingsSaveStartState shows.
const QStringList kPlaceholders = {"Background", "Text", "Table BG", "Highlight BG",
                                   "Highlight Text"};
const QList<int> kUncoloured = {kButtonFaceColor, kButtonFaceColor, kButtonFaceColor,
                                kButtonFaceColor, kButtonFaceColor};

// A settings file for the given state, written as the writer writes it.
std::string settingsFor(const QString& list, const QString& save, const QStringList& colors,
                        const QList<int>& swatches, const QString& align) {
  // colors and swatches need five entries and align three characters; fewer would index past their
  // end.
  SettingsValues values;
  values.page.listPath = list.toStdString();
  values.page.savePath = save.toStdString();
  values.page.bgColor = colors[0].toStdString();
  values.page.textColor = colors[1].toStdString();
  values.page.tableColor = colors[2].toStdString();
  values.page.hlColor = colors[3].toStdString();
  values.page.hltextColor = colors[4].toStdString();
  for (int i = 0; i < 5; ++i) values.swatches[static_cast<std::size_t>(i)] = swatches[i];
  AlignmentChoices choices{};
  // Each '1' checks the option of that index; tableAlignFor turns the three flags into the stored
  // alignment.
  for (int i = 0; i < 3; ++i) choices[static_cast<std::size_t>(i)] = align[i] == u'1';
  values.page.tableAlign = tableAlignFor(choices);
  return settingsText(values);
}

// Records on which thread each file was opened for reading.
class ThreadWatchingPlatform : public FakePlatform {
 public:
  // The compile reads the playlist on another thread, so each record is pushed under the mutex.
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override {
    const std::lock_guard lock(mutex);
    readingThreads.push_back(std::this_thread::get_id());
    return FakePlatform::openForReading(path);
  }
  std::mutex mutex;
  std::vector<std::thread::id> readingThreads;
};

// A playlist whose reading stops after its first block until the test lets
// it go on: the compile is then midway, for as long as the test needs.
class BlockingPlatform : public FakePlatform {
 public:
  // Only blockedPath is wrapped; the settings file and any other path are read straight through.
  std::unique_ptr<ByteSource> openForReading(const std::string& path) override {
    std::unique_ptr<ByteSource> source = FakePlatform::openForReading(path);
    if (path != blockedPath) return source;
    return std::make_unique<Source>(std::move(source), *this);
  }

  // Waits until the run is held midway.
  void waitUntilHeld() { held.get_future().wait(); }
  // Lets the run go on; again, nothing more.
  void letGo() {
    // exchange lets only the first call set the promise, since a second set_value on a
    // std::promise throws; both the test and LetGoAtEnd call this.
    if (!letGoDone.exchange(true)) released.set_value();
  }
  // Lets the run go on when the test ends early, before the window waits for it.
  struct LetGoAtEnd {
    // Each test declares the platform, then the window, then this guard, so the guard is destroyed
    // first and releases the reader while window and platform still exist.
    BlockingPlatform& platform;
    ~LetGoAtEnd() { platform.letGo(); }
  };

  std::string blockedPath;

 private:
  class Source final : public ByteSource {
   public:
    Source(std::unique_ptr<ByteSource> source, BlockingPlatform& owner)
        : source_(std::move(source)), owner_(owner) {}
    // Reads at most 4096 bytes a call, so with full reads two calls deliver 8192 and the third
    // holds: it announces the hold once through held, then blocks until letGo.
    std::size_t read(char* buffer, std::size_t size) override {
      if (delivered_ >= kBeforeHold && !held_) {
        held_ = true;
        owner_.held.set_value();
        owner_.releasedFuture.wait();
      }
      const std::size_t count = source_->read(buffer, std::min<std::size_t>(size, 4096));
      delivered_ += count;
      return count;
    }

   private:
    // A playlist of 2000 entries of 34 bytes is about 68000 bytes, so the hold comes near 12
    // percent and the progress bar can show some, not all.
    static constexpr std::size_t kBeforeHold = 8192;
    std::unique_ptr<ByteSource> source_;
    BlockingPlatform& owner_;
    std::size_t delivered_ = 0;
    bool held_ = false;
  };

  // held is set by the reading thread and awaited by the test; released goes the other way.
  std::promise<void> held;
  std::promise<void> released;
  std::atomic<bool> letGoDone{false};
  // Initialised from released, which is declared earlier and so already built; the shared future
  // lets the reader wait without owning the promise.
  std::shared_future<void> releasedFuture = released.get_future().share();
};

// Clicks Compile and waits until the run is over and its box answered.
void compileAndWait(MainWindow& main) {
  // The spy exists before the click, so a finish during the click is counted, and count() > 0 then
  // skips a wait that would time out.
  QSignalSpy finished(&main, &MainWindow::compileFinished);
  click(&main, "btnCompile");
  QVERIFY(finished.count() > 0 || finished.wait());
}

// The names in a folder, hidden ones too.
QStringList namesIn(const QString& folder) {
  // Hidden and system entries are listed too, so a leftover temporary file whose name starts with
  // a dot is seen.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { useQuilloraStyle(); }

  // --- Start state ---------------------------------------------------------

  void startControls_data() {
    // Each row gives a control's object name, its parent's name, its caption and its place in
    // twips, converted below at the control's own dpi and scale.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");  // left, top, width, height
    auto row = [](const char* name, const char* parent, const QString& caption, QRect twips) {
      QTest::newRow(name) << name << parent << caption << twips;
    };
    // 120, 120, 3240, 255 twips at 96 dpi and 100 percent is 8, 8, 216, 17 pixels.
    row("lblFile", "Form1", "", {120, 120, 3240, 255});
    row("btnRecent", "Form1", "Recent pla&ylists", {3405, 120, 255, 255});
    row("btnFile", "Form1", "Choose &List", {3720, 120, 1095, 255});
    row("lblSave", "Form1", "", {120, 480, 3495, 255});
    row("Command2", "Form1", "S&ave As", {3720, 480, 1095, 255});
    row("Frame1", "Form1", "Webpage Color Settings", {120, 840, 2895, 2055});
    // The colour rows step 360 twips down inside Frame1, from 240 to 1680, in the frame's
    // coordinates.
    row("lblBg", "Frame1", "Background", {120, 240, kColorLabelWidth, 255});
    row("rgb1", "Frame1", "", {kSwatchLeft, 240, kSwatchWidth, 255});
    row("btnBg", "Frame1", "Bac&kground", {kColorButtonLeft, 240, kColorButtonWidth, 255});
    row("lblText", "Frame1", "Text", {120, 600, kColorLabelWidth, 255});
    row("rgb2", "Frame1", "", {kSwatchLeft, 600, kSwatchWidth, 255});
    row("btnTxt", "Frame1", "T&ext", {kColorButtonLeft, 600, kColorButtonWidth, 255});
    row("lblTable", "Frame1", "Table BG", {120, 960, kColorLabelWidth, 255});
    row("rgb3", "Frame1", "", {kSwatchLeft, 960, kSwatchWidth, 255});
    row("btnTable", "Frame1", "Table &BG", {kColorButtonLeft, 960, kColorButtonWidth, 255});
    row("lblHl", "Frame1", "Highlight BG", {120, 1320, kColorLabelWidth, 255});
    row("rgb4", "Frame1", "", {kSwatchLeft, 1320, kSwatchWidth, 255});
    row("btnHl", "Frame1", "&Highlight BG", {kColorButtonLeft, 1320, kColorButtonWidth, 255});
    row("lblHltext", "Frame1", "Highlight Text", {120, 1680, kColorLabelWidth, 255});
    row("rgb5", "Frame1", "", {kSwatchLeft, 1680, kSwatchWidth, 255});
    row("btnHltext", "Frame1", "Hi&ghlight Text", {kColorButtonLeft, 1680, kColorButtonWidth, 255});
    row("Frame2", "Form1", "Table Alignment", {3120, 840, 1695, 1095});
    // The alignment options step 240 twips inside Frame2.
    row("optTable_0", "Frame2", "Le&ft", {120, 240, 1095, 255});
    row("optTable_1", "Frame2", "Ce&nter", {120, 480, 1095, 255});
    row("optTable_2", "Frame2", "&Right", {120, 720, 1095, 255});
    row("Command1", "Form1", "E&xit", {3120, 2040, 495, 255});
    row("btnHelp", "Form1", "Hel&p", {3675, 2040, 495, 255});
    row("btnAbout", "Form1", "Ab&out", {4230, 2040, 585, 255});
    row("Command4", "Form1", "Pre&view Colors", {3120, 2280, 1695, 255});
    row("btnSet", "Form1", "&Save Settings", {3120, 2520, 1695, 255});
    row("btnCompile", "Form1", "&Compile", {3120, 2760, 1695, 375});
    row("Label1", "Form1", "Version " + qText(kVersion), {120, 2930, 2055, 255});
    // Its top at 4500 twips is below the 4260-twip window, so Command3 is never seen; startWindow
    // checks this.
    row("Command3", "Form1", "Command3", {1320, 4500, 855, 375});
    // The page style's row, below the classic layout.
    row("lblStyle", "Form1", "Page style:", {120, 3270, 855, 255});
    row("optStyle_0", "Form1", "Class&ic", {1080, 3270, 855, 255});
    row("optStyle_1", "Form1", "&Modern", {1935, 3270, 975, 255});
    row("chkStart", "Form1", "Start &times", {3120, 3270, 1695, 255});
    row("chkLinks", "Form1", "Au&dio links", {3120, 3570, 1695, 255});
    row("chkTags", "Form1", "M&usic file tags", {1080, 3570, 2040, 255});
  }

  void startControls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    QWidget* widget = control<QWidget>(&main, name.toLatin1().constData());
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(captionOf(widget), caption);
    // Converting with the widget's own dpi and scale keeps the check valid at any desktop font.
    QCOMPARE(widget->geometry(), twipsToPixels(twips, *widget));
  }

  void startWindow() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    QCOMPARE(main.windowTitle(), QStringLiteral("Quillora"));
    // The classic 3210 twips, the page style's row, a row for more page
    // options and the status line below them.
    QCOMPARE(main.size(), QSize(twipsToPixels(4920, main.logicalDpiX(), twipsScale(main)),
                                twipsToPixels(4260, main.logicalDpiY(), twipsScale(main))));
    // The pixel size holds only at 96 dpi and 100 percent: 4920 and 4260 twips are 328 and 284
    // pixels.
    if (main.logicalDpiX() == 96 && twipsScale(main) == kNaturalScale) {
      QCOMPARE(main.size(), QSize(328, 284));
    }
    QCOMPARE(colorTexts(&main), kPlaceholders);
    QCOMPARE(swatchNumbers(&main), kUncoloured);
    QCOMPARE(alignment(&main), QStringLiteral("010"));
    QCOMPARE(label(&main, "lblFile"), QString());
    QCOMPARE(label(&main, "lblSave"), QString());
    // Empty path rows say what goes there, without it being their text.
    QVERIFY(!control<ColorLabel>(&main, "lblFile")->placeholderText().isEmpty());
    QVERIFY(!control<ColorLabel>(&main, "lblSave")->placeholderText().isEmpty());
    // An uncoloured swatch shows the palette's button colour.
    for (const char* name : kSwatches) {
      auto* swatch = control<ColorLabel>(&main, name);
      QVERIFY(swatch->autoFillBackground());
      // The swatch fills its background, and its Window colour is the application palette's Button
      // colour.
      QCOMPARE(swatch->palette().color(QPalette::Window),
               QGuiApplication::palette().color(QPalette::Button));
    }
    // The hidden button lies below the client area.
    QVERIFY(!main.rect().intersects(control<QWidget>(&main, "Command3")->geometry()));
    // Building the window shows no box and opens no chooser.
    QVERIFY(desk.desktop.events.empty());
  }

  void startFocusAndTabOrder() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // The hidden Command3 takes the focus at start, so the first Tab goes to btnRecent.
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(&main, "Command3"));
    // The page style's row and the tags' box come last; Start times is off for the classic page.
    const QStringList expected = {"btnRecent",  "btnFile",  "Command2",  "btnBg",      "btnTxt",
                                  "btnTable",   "btnHl",    "btnHltext", "optTable_1", "Command1",
                                  "btnHelp",    "btnAbout", "Command4",  "btnSet",     "btnCompile",
                                  "optStyle_0", "chkTags",  "Command3"};
    // expected.size() presses, eighteen, make one round back to Command3; only the checked option
    // of each group (optTable_1, optStyle_0) is a stop, and the disabled chkStart and chkLinks are
    // passed over.
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
      // Each press goes to whichever widget has the focus by then.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
  }

  // Keys that press a focused button, sent while the hidden Command3 has the focus.
  void startKeysDoNothing_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }

  void startKeysDoNothing() {
    QFETCH(int, key);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Whatever Command3 does, it shows no box, opens no chooser or preview and writes no settings.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(desk.desktop.events.empty());
    QVERIFY(main.previewWindow() == nullptr);
    // The settings file is still absent, which readBytes reports as "<missing>".
    QCOMPARE(readBytes(desk.settingsFile()), std::string("<missing>"));
  }

  // Each button gets the focus directly and is pressed with Return or keypad Enter; `event` is
  // what the fake desktop records, empty where the button acts only inside the program.
  void returnPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("event");
    QTest::newRow("Choose List, Return") << "btnFile" << int(Qt::Key_Return) << "open";
    QTest::newRow("Save As, keypad Enter") << "Command2" << int(Qt::Key_Enter) << "save";
    QTest::newRow("Highlight Text, Return") << "btnHltext" << int(Qt::Key_Return) << "color";
    // With placeholder colours Compile stops at the missing-colour box, so its event is "box".
    QTest::newRow("Compile, keypad Enter") << "btnCompile" << int(Qt::Key_Enter) << "box";
    QTest::newRow("Exit, Return") << "Command1" << int(Qt::Key_Return) << "end";
    QTest::newRow("Save Settings, keypad Enter") << "btnSet" << int(Qt::Key_Enter) << "";
    QTest::newRow("Preview Colors, Return") << "Command4" << int(Qt::Key_Return) << "";
  }

  void returnPressesTheFocusedButton() {
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QString, event);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto* button = control<QPushButton>(&main, name.toLatin1().constData());
    button->setFocus(Qt::TabFocusReason);
    QSignalSpy compiled(&main, &MainWindow::compileFinished);
    QTest::keyClick(button, Qt::Key(key));
    // Compile finishes asynchronously, so events are compared only after compileFinished.
    if (name == QLatin1String("btnCompile")) QVERIFY(compiled.wait());
    QCOMPARE(qStrings(desk.desktop.events), event.isEmpty() ? QStringList() : QStringList{event});
    // Save Settings records no event; the file it wrote shows that it acted.
    if (name == QLatin1String("btnSet")) QVERIFY(QFile::exists(desk.settingsFile()));
    if (name == QLatin1String("Command4")) QVERIFY(main.previewWindow() != nullptr);
  }

  void accessKeys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("event");
    QTest::newRow("Choose &List") << "btnFile" << int(Qt::Key_L) << "open";
    QTest::newRow("S&ave As") << "Command2" << int(Qt::Key_A) << "save";
    QTest::newRow("Bac&kground") << "btnBg" << int(Qt::Key_K) << "color";
    QTest::newRow("T&ext") << "btnTxt" << int(Qt::Key_E) << "color";
    QTest::newRow("Table &BG") << "btnTable" << int(Qt::Key_B) << "color";
    QTest::newRow("&Highlight BG") << "btnHl" << int(Qt::Key_H) << "color";
    QTest::newRow("Hi&ghlight Text") << "btnHltext" << int(Qt::Key_G) << "color";
    QTest::newRow("Hel&p") << "btnHelp" << int(Qt::Key_P) << "";
    QTest::newRow("Ab&out") << "btnAbout" << int(Qt::Key_O) << "";
    QTest::newRow("&Compile") << "btnCompile" << int(Qt::Key_C) << "box";  // Missing color!
    QTest::newRow("E&xit") << "Command1" << int(Qt::Key_X) << "end";
    QTest::newRow("&Save Settings") << "btnSet" << int(Qt::Key_S) << "";
    QTest::newRow("Pre&view Colors") << "Command4" << int(Qt::Key_V) << "";
  }

  void accessKeys() {
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QString, event);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto* button = control<QPushButton>(&main, name.toLatin1().constData());
    // mnemonic reads the '&' letter of the caption as Alt plus that key, so the caption itself is
    // checked too.
    QCOMPARE(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | Qt::Key(key)));
    bool pressed = false;
    connect(button, &QPushButton::clicked, this, [&pressed] { pressed = true; });
    QSignalSpy compiled(&main, &MainWindow::compileFinished);
    // Sent to the window, not the button: the window routes Alt plus the key to the button whose
    // access key it is.
    QTest::keyClick(&main, Qt::Key(key), Qt::AltModifier);
    QTRY_VERIFY(pressed);  // an access key clicks with a short animation
    if (name == QLatin1String("btnCompile")) QVERIFY(compiled.count() > 0 || compiled.wait());
    QCOMPARE(qStrings(desk.desktop.events), event.isEmpty() ? QStringList() : QStringList{event});
    if (name == QLatin1String("btnSet")) QVERIFY(QFile::exists(desk.settingsFile()));
    if (name == QLatin1String("Command4")) QVERIFY(main.previewWindow() != nullptr);
  }

  // Every button and option of every window has an access key, and no two
  // of one window share one. The hidden focus holder has none, and Cancel
  // has Escape.
  void everyControlHasAnAccessKey() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    // Opening the preview, About and Help windows makes their accessors non-null for the loop.
    click(&main, "Command4");
    click(&main, "btnAbout");
    click(&main, "btnHelp");
    for (QWidget* window : std::initializer_list<QWidget*>{&main, main.previewWindow(),
                                                           main.aboutWindow(), main.helpWindow()}) {
      // One map per window: a key may repeat across windows, not within one.
      QMap<QKeySequence, QString> keys;
      for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString name = button->objectName();
        // Command3 and btnCancel are left out of the check.
        if (name == QLatin1String("Command3") || name == QLatin1String("btnCancel")) continue;
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        QVERIFY2(!key.isEmpty(), qPrintable(window->objectName() + ": " + button->text()));
        // On a clash the message names both captions.
        QVERIFY2(!keys.contains(key), qPrintable(button->text() + " and " + keys.value(key)));
        keys.insert(key, button->text());
      }
    }
  }

  void pageStyleRow_data() {
    // lines follow the fifteen the writer always writes (list, save, five colours, five swatches,
    // three alignments); saved are the lines expected after those fifteen once Save Settings is
    // pressed.
    QTest::addColumn<QByteArray>("lines");    // after the fifteen lines
    QTest::addColumn<QStringList>("clicks");  // in the window
    QTest::addColumn<bool>("modern");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<QByteArray>("saved");  // lines written after the fifteen
    // Classic with nothing else adds no line, so the file stays at fifteen lines.
    QTest::newRow("classic, as before")
        << QByteArray() << QStringList{} << false << false << QByteArray();
    QTest::newRow("modern from the file") << QByteArray("stylmodern\r\n") << QStringList{} << true
                                          << true << QByteArray("stylmodern\r\n");
    QTest::newRow("modern with start times from the file")
        << QByteArray("stylmodern\r\nstrtTrue\r\n") << QStringList{} << true << true
        << QByteArray("stylmodern\r\nstrtTrue\r\n");
    QTest::newRow("Modern and Start times chosen")
        << QByteArray() << QStringList{"optStyle_1", "chkStart"} << true << true
        << QByteArray("stylmodern\r\nstrtTrue\r\n");
    // Going back to Classic disables Start times and drops strtTrue from the saved file, though it
    // was read.
    QTest::newRow("back to Classic: start times are no choice of the classic page")
        << QByteArray("stylmodern\r\nstrtTrue\r\n") << QStringList{"optStyle_0"} << false << false
        << QByteArray();
    QTest::newRow("by keys: Alt+M, Alt+T") << QByteArray() << QStringList{"Alt+M", "Alt+T"} << true
                                           << true << QByteArray("stylmodern\r\nstrtTrue\r\n");
    // Tags do not depend on the page style: they are kept with Classic.
    QTest::newRow("tags from the file") << QByteArray("tagsTrue\r\n") << QStringList{} << false
                                        << false << QByteArray("tagsTrue\r\n");
    QTest::newRow("tags chosen, classic page")
        << QByteArray() << QStringList{"chkTags"} << false << false << QByteArray("tagsTrue\r\n");
    QTest::newRow("tags by key: Alt+U")
        << QByteArray() << QStringList{"Alt+U"} << false << false << QByteArray("tagsTrue\r\n");
    // Unchecking writes no tags line at all.
    QTest::newRow("tags chosen again: off, no line")
        << QByteArray("tagsTrue\r\n") << QStringList{"chkTags"} << false << false << QByteArray();
    QTest::newRow("Modern, Start times and Links chosen")
        << QByteArray() << QStringList{"optStyle_1", "chkStart", "chkLinks"} << true << true
        << QByteArray("stylmodern\r\nstrtTrue\r\nlinkTrue\r\n");
    // Start times left unchecked writes no strt line, so only stylmodern and linkTrue follow.
    QTest::newRow("by keys: Alt+M, Alt+D") << QByteArray() << QStringList{"Alt+M", "Alt+D"} << true
                                           << true << QByteArray("stylmodern\r\nlinkTrue\r\n");
    QTest::newRow("back to Classic: links are no choice of the classic page")
        << QByteArray("stylmodern\r\nlinkTrue\r\n") << QStringList{"optStyle_0"} << false << false
        << QByteArray();
  }

  void pageStyleRow() {
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, clicks);
    QFETCH(bool, modern);
    QFETCH(bool, startEnabled);
    QFETCH(QByteArray, saved);
    Desk desk;
    // The fifteen-line start state, so only the appended lines differ between rows.
    const std::string fifteen = settingsFor("", "", kPlaceholders, kUncoloured, "010");
    writeBytes(desk.settingsFile(), fifteen + lines.toStdString());
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    for (const QString& step : clicks) {
      if (step.startsWith(QLatin1String("Alt+"))) {
        // QKeySequence("Alt+M")[0].key() yields the key alone; the Alt modifier is passed
        // separately.
        QTest::keyClick(&main, QKeySequence(step)[0].key(), Qt::AltModifier);
        QTest::qWait(200);  // an access key clicks with a short animation
      } else {
        click(&main, step.toLatin1().constData());
      }
    }
    QCOMPARE(control<QRadioButton>(&main, "optStyle_1")->isChecked(), modern);
    QCOMPARE(control<QRadioButton>(&main, "optStyle_0")->isChecked(), !modern);
    // Start times and Audio links are enabled exactly when the modern style is chosen.
    QCOMPARE(control<QWidget>(&main, "chkStart")->isEnabled(), startEnabled);
    QCOMPARE(control<QWidget>(&main, "chkLinks")->isEnabled(), startEnabled);
    click(&main, "btnSet");
    // The fifteen lines unchanged, then exactly the expected extra lines.
    QCOMPARE(QByteArray::fromStdString(readBytes(desk.settingsFile())),
             QByteArray::fromStdString(fifteen) + saved);
  }

  // --- Settings file -------------------------------------------------------

  void settingsLoad_data() {
    // A null QByteArray writes no file, while QByteArray("") writes an empty one.
    QTest::addColumn<QByteArray>("file");  // null: no file
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QStringList>("colors");
    QTest::addColumn<QList<int>>("swatches");
    QTest::addColumn<QString>("align");

    // The same colours as texts and as swatch numbers, with red in the low byte: #F0F0F0 is
    // 15790320 and #3A7BD5 is 13990714.
    const QStringList colors = {"#000000", "#F0F0F0", "#3A7BD5", "#DDDDDD", "#BBBBBB"};
    const QList<int> numbers = {0, 15790320, 13990714, 14540253, 12303291};
    QTest::newRow("no file") << QByteArray() << ""
                             << "" << kPlaceholders << kUncoloured << "010";
    QTest::newRow("empty file") << QByteArray("") << ""
                                << "" << kPlaceholders << kUncoloured << "010";
    QTest::newRow("written with everything chosen")
        << QByteArray::fromStdString(
               settingsFor("/music/a.m3u", "/www/a.html", colors, numbers, "001"))
        << "/music/a.m3u"
        << "/www/a.html" << colors << numbers << "001";
    QTest::newRow("written before any colour was chosen")
        << QByteArray::fromStdString(settingsFor("", "", kPlaceholders, kUncoloured, "010")) << ""
        << "" << kPlaceholders << kUncoloured << "010";
    // Each line is a four-character key and its value; "ab" is shorter than a key, so reading
    // stops there, keeping list and back but not text or ali0.
    QTest::newRow("short line stops, earlier lines stay")
        << QByteArray("list/a.m3u\r\nback#000000\r\nab\r\ntext#FFFFFF\r\nali0True\r\n") << "/a.m3u"
        << "" << QStringList{"#000000", "Text", "Table BG", "Highlight BG", "Highlight Text"}
        << kUncoloured << "010";
    // An empty line also stops reading: save is read, the list after it is not.
    QTest::newRow("blank line stops") << QByteArray("save/b.html\r\n\r\nlist/a.m3u\r\n") << ""
                                      << "/b.html" << kPlaceholders << kUncoloured << "010";
    // rgb2abc holds no number, so rgb1 keeps 255 and rgb3 is never read.
    QTest::newRow("bad swatch stops")
        << QByteArray("rgb1255\r\nrgb2abc\r\nrgb3255\r\n") << ""
        << "" << kPlaceholders
        << QList<int>{255, kButtonFaceColor, kButtonFaceColor, kButtonFaceColor, kButtonFaceColor}
        << "010";
    // ali1maybe stops reading after ali0True; with Left checked, Center no longer shows, which
    // gives 100.
    QTest::newRow("bad alignment stops")
        << QByteArray("ali0True\r\nali1maybe\r\nali2True\r\n") << ""
        << "" << kPlaceholders << kUncoloured << "100";
    // All three false is kept as it is: no option checked.
    QTest::newRow("all three alignments false")
        << QByteArray("ali0False\r\nali1False\r\nali2False\r\n") << ""
        << "" << kPlaceholders << kUncoloured << "000";
    // TRUE and -1 count as true, " 0" as false; ali0 and then ali2 are set, and only ali2 ends
    // checked, which gives 001.
    QTest::newRow("alignment as numbers and any case")
        << QByteArray("ali0TRUE\r\nali2-1\r\nali1 0\r\n") << ""
        << "" << kPlaceholders << kUncoloured << "001";
    // listing.m3u splits into key "list" and value "ing.m3u"; a final "save" with no value and no
    // line ending sets an empty save path.
    QTest::newRow("key is the first four characters")
        << QByteArray("listing.m3u\r\nsave") << "ing.m3u"
        << "" << kPlaceholders << kUncoloured << "010";
    // List and LIST are not keys; they are skipped without stopping, so high after them is still
    // read.
    QTest::newRow("keys are case-sensitive")
        << QByteArray("List/x.m3u\r\nLIST/y.m3u\r\nhigh#123456\r\n") << ""
        << "" << QStringList{"Background", "Text", "Table BG", "#123456", "Highlight Text"}
        << kUncoloured << "010";
    // The second back line replaces the first, and its value keeps its spaces.
    QTest::newRow("later line wins, spaces kept")
        << QByteArray("back#111111\r\nback  #222222 \r\n") << ""
        << "" << QStringList{"  #222222 ", "Text", "Table BG", "Highlight BG", "Highlight Text"}
        << kUncoloured << "010";
    // -2147483643 is 0x80000005, a system colour reference, kept as the swatch number.
    QTest::newRow("system colour reference")
        << QByteArray("rgb4-2147483643\r\n") << ""
        << "" << kPlaceholders
        << QList<int>{kButtonFaceColor, kButtonFaceColor, kButtonFaceColor, -2147483643,
                      kButtonFaceColor}
        << "010";
  }

  void settingsLoad() {
    QFETCH(QByteArray, file);
    QFETCH(QString, list);
    QFETCH(QString, save);
    QFETCH(QStringList, colors);
    QFETCH(QList<int>, swatches);
    QFETCH(QString, align);
    Desk desk;
    // Only the no-file row writes no settings file.
    if (!file.isNull()) writeBytes(desk.settingsFile(), file.toStdString());
    MainWindow main(desk.platform, desk.desktop);
    QCOMPARE(label(&main, "lblFile"), list);
    QCOMPARE(label(&main, "lblSave"), save);
    QCOMPARE(colorTexts(&main), colors);
    QCOMPARE(swatchNumbers(&main), swatches);
    QCOMPARE(alignment(&main), align);
    QVERIFY(desk.desktop.events.empty());  // silent, whatever the file holds
  }

  void settingsRoundTrip_data() {
    QTest::addColumn<QByteArray>("file");
    const QStringList colors = {"#000000", "#F0F0F0", "#3A7BD5", "#DDDDDD", "#BBBBBB"};
    const QList<int> numbers = {0, 15790320, 13990714, 14540253, 12303291};
    auto row = [](const char* name, const std::string& bytes) {
      QTest::newRow(name) << QByteArray::fromStdString(bytes);
    };
    row("everything chosen", settingsFor("/music/a b.m3u", "/www/a.html", colors, numbers, "100"));
    row("nothing chosen", settingsFor("", "", kPlaceholders, kUncoloured, "010"));
    row("no alignment", settingsFor("x.pls", "", kPlaceholders, numbers, "000"));
    row("spaces and non-ASCII",
        settingsFor(" /Müsik/ä.m3u ", "/www/ß.html ", colors, kUncoloured, "001"));
    // Paths are bytes: a name that is no UTF-8 (Latin-1 here) is kept as it is.
    SettingsValues latin1;
    // 0xE9 alone is no valid UTF-8 sequence, so these bytes have to pass through the window
    // unchanged.
    latin1.page.listPath = "/music/caf\xE9.m3u";
    latin1.page.savePath = "/www/caf\xE9.html";
    row("path bytes that are not UTF-8", settingsText(latin1));
  }

  void settingsRoundTrip() {
    QFETCH(QByteArray, file);
    Desk desk;
    writeBytes(desk.settingsFile(), file.toStdString());
    MainWindow main(desk.platform, desk.desktop);
    // Removed after loading, so the save below writes a fresh file and the status line names it.
    std::remove(desk.settingsFile().toLocal8Bit().constData());
    click(&main, "btnSet");
    QCOMPARE(label(&main, "lblStatus"), "Settings saved in " + desk.settingsFile() + ".");
    const std::string first = readBytes(desk.settingsFile());
    // The first save reproduces the loaded file byte for byte, which also shows every field was
    // read.
    QCOMPARE(QByteArray::fromStdString(first), file);
    click(&main, "btnSet");
    QCOMPARE(readBytes(desk.settingsFile()), first);  // byte-identical second save
    QVERIFY(desk.desktop.events.empty());             // no message on success
  }

  void settingsSaveStartState() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    click(&main, "btnSet");
    QCOMPARE(readBytes(desk.settingsFile()),
             std::string("list\r\nsave\r\nbackBackground\r\ntextText\r\ntablTable BG\r\n"
                         "highHighlight BG\r\nhlteHighlight Text\r\nrgb1-2147483633\r\n"
                         "rgb2-2147483633\r\nrgb3-2147483633\r\nrgb4-2147483633\r\n"
                         "rgb5-2147483633\r\nali0False\r\nali1True\r\nali2False\r\n"));
  }

  void settingsSaveFailure_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("no such folder") << "folder";
    QTest::newRow("write fails") << "write";
    QTest::newRow("replacing fails") << "commit";
  }

  void settingsSaveFailure() {
    QFETCH(QString, fault);
    Desk desk;
    // A file already there, which every failed save must leave untouched.
    const std::string earlier = settingsFor("/a.m3u", "/a.html", kPlaceholders, kUncoloured, "010");
    writeBytes(desk.settingsFile(), earlier);
    MainWindow main(desk.platform, desk.desktop);
    // Checking Left gives the next save content that differs from that file.
    click(&main, "optTable_0");  // something to save
    // One of three ways a save fails: a folder that does not exist, a failure at the Write stage,
    // or one at the Rename stage that replaces the file.
    if (fault == QLatin1String("folder")) desk.platform.folder = desk.stdPath("missing");
    if (fault == QLatin1String("write"))
      desk.platform.faults.write = {WriteFault::Stage::Write, 20};
    if (fault == QLatin1String("commit"))
      desk.platform.faults.write = {WriteFault::Stage::Rename, 0};
    click(&main, "btnSet");
    QCOMPARE(desk.desktop.boxes.size(), std::size_t(1));
    const RecordedBox& box = desk.desktop.boxes.front();
    QCOMPARE(box.title, std::string("Quillora"));
    QCOMPARE(box.style, MessageStyle::Exclamation);
    const std::string intro = "The settings could not be saved.\n";
    // rfind(intro, 0) == 0 holds only when the text starts with intro.
    QVERIFY2(box.text.rfind(intro, 0) == 0, box.text.c_str());
    QVERIFY2(box.text.size() > intro.size(), "the box says why");
    QCOMPARE(readBytes(desk.settingsFile()), earlier);  // the earlier file is intact
    // The program keeps running: with the fault gone, saving works.
    desk.platform.folder = desk.folder.path().toStdString();
    desk.platform.faults.write = {};
    click(&main, "btnSet");
    // Still one box: the successful save shows none.
    QCOMPARE(desk.desktop.boxes.size(), std::size_t(1));
    // The saved file now has Left checked, so the change survived the failed attempt.
    QVERIFY(readBytes(desk.settingsFile()).find("ali0True") != std::string::npos);
  }

  // --- Colour choosers -----------------------------------------------------

  void colorChooser_data() {
    // Loaded rows start with #3A7BD5 in that row only; answers are consumed one per click;
    // openedAt lists the colour each chooser call opened with.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("loaded");          // the row holds #3A7BD5 / 13990714 from the file
    QTest::addColumn<QStringList>("answers");  // a number, or "cancel"
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("swatch");
    QTest::addColumn<QList<int>>("openedAt");  // initial colour of each chooser call
    const int loadedNumber = 13990714;
    for (int row = 0; row < 5; ++row) {
      const QString name = QString::fromLatin1(kColorButtons[row]);
      // Answer 255 is red; a row never coloured opens the chooser at kButtonFaceColor.
      QTest::addRow("%s OK", kColorButtons[row])
          << row << false << QStringList{"255"} << "#FF0000" << 255 << QList<int>{kButtonFaceColor};
      // Cancel on a row never chosen keeps its placeholder text and uncoloured swatch.
      QTest::addRow("%s cancel on first use", kColorButtons[row])
          << row << false << QStringList{"cancel"} << kPlaceholders[row] << kButtonFaceColor
          << QList<int>{kButtonFaceColor};
    }
    QTest::newRow("cancel keeps a loaded colour") << 2 << true << QStringList{"cancel"} << "#3A7BD5"
                                                  << loadedNumber << QList<int>{loadedNumber};
    // 32768 is 0x008000, so #008000; the second chooser opens at that colour, and cancelling it
    // keeps it.
    QTest::newRow("OK then cancel keeps the chosen colour")
        << 1 << false << QStringList{"32768", "cancel"} << "#008000" << 32768
        << QList<int>{kButtonFaceColor, 32768};
    // The chooser first opens at the loaded colour, then at the first answer 16711680; the second
    // answer 15790320 wins as #F0F0F0.
    QTest::newRow("loaded then OK then OK")
        << 3 << true << QStringList{"16711680", "15790320"} << "#F0F0F0" << 15790320
        << QList<int>{loadedNumber, 16711680};
  }

  void colorChooser() {
    QFETCH(int, row);
    QFETCH(bool, loaded);
    QFETCH(QStringList, answers);
    QFETCH(QString, text);
    QFETCH(int, swatch);
    QFETCH(QList<int>, openedAt);
    Desk desk;
    if (loaded) {
      QStringList colors = kPlaceholders;
      QList<int> numbers = kUncoloured;
      colors[row] = QStringLiteral("#3A7BD5");
      numbers[row] = 13990714;
      writeBytes(desk.settingsFile(), settingsFor("", "", colors, numbers, "010"));
    }
    MainWindow main(desk.platform, desk.desktop);
    const QStringList before = colorTexts(&main);
    const QList<int> swatchesBefore = swatchNumbers(&main);
    for (const QString& answer : answers) {
      // An empty optional is the fake desktop's Cancel.
      desk.desktop.colorAnswers.push_back(answer == QLatin1String("cancel")
                                              ? std::nullopt
                                              : std::optional<std::int32_t>(answer.toInt()));
      click(&main, kColorButtons[row]);
    }
    QList<int> initial;
    for (const ChooserCall& call : desk.desktop.chooserCalls) {
      QCOMPARE(call.kind, ChooserCall::Kind::Color);
      // Each chooser's title names the colour being picked.
      QCOMPARE(call.title, std::string(kChooserTitles[row]));  // says which colour is picked
      initial << call.initialColor;
    }
    QCOMPARE(initial, openedAt);
    QCOMPARE(label(&main, kLabels[row]), text);
    QCOMPARE(control<ColorLabel>(&main, kSwatches[row])->backColor(), swatch);
    // The other rows are untouched.
    for (int other = 0; other < 5; ++other) {
      if (other == row) continue;
      QCOMPARE(label(&main, kLabels[other]), before[other]);
      QCOMPARE(swatchNumbers(&main)[other], swatchesBefore[other]);
    }
    // Neither OK nor Cancel shows a box.
    QVERIFY(desk.desktop.boxes.empty());
  }

  void colorChooserShowsTheColor() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    desk.desktop.colorAnswers.push_back(13990714);  // #3A7BD5
    click(&main, "btnTable");
    // The Window colour is the chosen number's RGB: 13990714 gives 0x3A, 0x7B, 0xD5.
    QCOMPARE(control<ColorLabel>(&main, "rgb3")->palette().color(QPalette::Window),
             QColor(0x3A, 0x7B, 0xD5));
  }

  // A thin border around every swatch, so light colours stand out from the
  // window, and a look of its own for a row with no colour chosen.
  void swatchLook_data() {
    // text is what lblBg shows and number what rgb1 holds, both read from the settings file.
    QTest::addColumn<QString>("text");  // lblBg's colour text
    QTest::addColumn<int>("number");    // rgb1
    QTest::addColumn<bool>("chosen");
    QTest::newRow("white") << "#FFFFFF" << 16777215 << true;
    QTest::newRow("light grey") << "#F0F0F0" << 15790320 << true;
    QTest::newRow("black") << "#000000" << 0 << true;
    // The number is the uncoloured kButtonFaceColor, yet the swatch counts as chosen; the next
    // row, with the same number and the placeholder text, does not.
    QTest::newRow("button face, chosen by hand") << "#EFEFEF" << int(kButtonFaceColor) << true;
    QTest::newRow("never chosen") << "Background" << int(kButtonFaceColor) << false;
  }

  void swatchLook() {
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(bool, chosen);
    Desk desk;
    QStringList colors = kPlaceholders;
    QList<int> numbers = kUncoloured;
    colors[0] = text;
    numbers[0] = number;
    writeBytes(desk.settingsFile(), settingsFor("", "", colors, numbers, "010"));
    MainWindow main(desk.platform, desk.desktop);
    auto* swatch = control<ColorSwatch>(&main, "rgb1");
    QCOMPARE(swatch->isChosen(), chosen);
    // The swatch is drawn into an image, so its border and fill are read as pixels.
    const QImage image = swatch->grab().toImage();
    const QColor shown = swatch->palette().color(QPalette::Window);
    const QPoint middle(image.width() / 2, image.height() / 2);
    // The border differs from the colour inside, whatever it is.
    for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)}) {
      // The top-left and bottom-right corners differ from the fill even for white, light grey or
      // black.
      QVERIFY(image.pixelColor(corner) != shown);
    }
    if (chosen) {
      QCOMPARE(image.pixelColor(middle), shown);
      return;
    }
    // Never chosen: not one plain colour inside, so it looks like no swatch
    // of any colour, the window's own among them.
    QSet<QRgb> inside;
    // Two pixels at each end are skipped so the border stays out of the middle row's sample.
    for (int x = 2; x < image.width() - 2; ++x) inside << image.pixel(x, image.height() / 2);
    // More than one colour across the middle row means a pattern rather than a plain fill.
    QVERIFY(inside.size() > 1);
  }

  void swatchFollowsTheChoice() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    auto* swatch = control<ColorSwatch>(&main, "rgb3");
    QVERIFY(!swatch->isChosen());
    // Choosing white turns the swatch from not chosen to chosen.
    desk.desktop.colorAnswers.push_back(16777215);
    click(&main, "btnTable");
    QVERIFY(swatch->isChosen());
  }

  // --- Open chooser (Choose &List) -----------------------------------------

  void openChooser_data() {
    QTest::addColumn<QStringList>("files");    // files that exist
    QTest::addColumn<QString>("loaded");       // lblFile from the settings file
    QTest::addColumn<QStringList>("answers");  // a file name, or "cancel"
    QTest::addColumn<QString>("shown");        // lblFile afterwards
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("boxes");  // texts; %1 is the folder

    // events records "open" for each chooser shown and "box" for each message box; boxes holds
    // texts with %1 for the test folder.
    QTest::newRow("existing file") << QStringList{"a.m3u"} << "" << QStringList{"a.m3u"} << "a.m3u"
                                   << QStringList{"open"} << QStringList{};
    QTest::newRow("m3u8 file") << QStringList{"a.m3u8"} << "" << QStringList{"a.m3u8"} << "a.m3u8"
                               << QStringList{"open"} << QStringList{};
    QTest::newRow("cancel keeps the loaded path")
        << QStringList{"old.m3u"} << "old.m3u" << QStringList{"cancel"} << "old.m3u"
        << QStringList{"open"} << QStringList{};
    QTest::newRow("cancel on first use keeps it empty")
        << QStringList{} << "" << QStringList{"cancel"} << "" << QStringList{"open"}
        << QStringList{};
    // The missing file shows a box, and the chooser opens once more, at the missing path.
    QTest::newRow("missing, then an existing file")
        << QStringList{"b.pls"} << "" << QStringList{"gone.m3u", "b.pls"} << "b.pls"
        << QStringList{"open", "box", "open"} << QStringList{"%1/gone.m3u does not exist."};
    // On the second chance a missing file is taken without another box.
    QTest::newRow("missing, then missing again is taken")
        << QStringList{} << "" << QStringList{"gone.m3u", "gone2.m3u"} << "gone2.m3u"
        << QStringList{"open", "box", "open"} << QStringList{"%1/gone.m3u does not exist."};
    QTest::newRow("missing, then cancel keeps the loaded path")
        << QStringList{"old.m3u"} << "old.m3u" << QStringList{"gone.m3u", "cancel"} << "old.m3u"
        << QStringList{"open", "box", "open"} << QStringList{"%1/gone.m3u does not exist."};
    // dir exists as a folder, made by writing dir/x, and is still reported as not existing.
    QTest::newRow("a folder is no playlist")
        << QStringList{"dir/x"} << "" << QStringList{"dir", "cancel"} << ""
        << QStringList{"open", "box", "open"} << QStringList{"%1/dir does not exist."};
  }

  void openChooser() {
    QFETCH(QStringList, files);
    QFETCH(QString, loaded);
    QFETCH(QStringList, answers);
    QFETCH(QString, shown);
    QFETCH(QStringList, events);
    QFETCH(QStringList, boxes);
    Desk desk;
    for (const QString& file : files) {
      // mkpath makes a subfolder such as dir for a file such as dir/x.
      QDir().mkpath(QFileInfo(desk.path(file)).path());
      writeBytes(desk.path(file), "#EXTM3U\r\n");
    }
    const QString loadedPath = loaded.isEmpty() ? QString() : desk.path(loaded);
    // An empty loaded path writes "list" alone, so lblFile starts empty.
    writeBytes(desk.settingsFile(), "list" + loadedPath.toStdString() + "\r\n");
    MainWindow main(desk.platform, desk.desktop);
    for (const QString& answer : answers) {
      desk.desktop.openAnswers.push_back(answer == QLatin1String("cancel")
                                             ? std::nullopt
                                             : std::optional<std::string>(desk.stdPath(answer)));
    }
    click(&main, "btnFile");
    QCOMPARE(label(&main, "lblFile"), shown.isEmpty() ? QString() : desk.path(shown));
    QCOMPARE(qStrings(desk.desktop.events), events);
    QStringList texts;
    for (const QString& box : boxes) texts << box.arg(desk.folder.path());
    QCOMPARE(qStrings(desk.desktop.boxTexts()), texts);
    for (const RecordedBox& box : desk.desktop.boxes) {
      QCOMPARE(box.title, std::string("Open Playlist"));
      QCOMPARE(box.style, MessageStyle::Exclamation);
    }
    // Every open chooser: its title and filter, started at the path shown,
    // or at the missing file on the second chance.
    for (std::size_t i = 0; i < desk.desktop.chooserCalls.size(); ++i) {
      const ChooserCall& call = desk.desktop.chooserCalls[i];
      QCOMPARE(call.kind, ChooserCall::Kind::Open);
      QCOMPARE(call.title, std::string("Open Playlist"));
      QCOMPARE(call.filter, std::string(kPlaylistFilter));
      // The first chooser opens at the loaded path, any later one at the first, missing answer.
      QCOMPARE(QString::fromStdString(call.startPath), i == 0 ? loadedPath : desk.path(answers[0]));
    }
  }

  void openChooserFilterParts() {
    // Split like any filter list: all playlists first, then one filter per format, All files last.
    const std::vector<FileFilter> filters = parseFilterList(kPlaylistFilter);
    std::vector<std::string> descriptions;
    for (const FileFilter& filter : filters) descriptions.push_back(filter.description);
    QCOMPARE(descriptions,
             (std::vector<std::string>{"Playlists", "M3U playlists", "PLS playlists",
                                       "XSPF playlists", "WPL playlists", "ASX playlists",
                                       "B4S playlists", "CUE sheets", "All files"}));
    // Each ending comes in lower and upper case.
    QCOMPARE(filters[1].patterns, (std::vector<std::string>{"*.m3u", "*.M3U", "*.m3u8", "*.M3U8"}));
    QCOMPARE(filters.back().patterns, std::vector<std::string>{"*"});
    // Every ending the compiler reads, in both cases: in the first filter,
    // and in exactly one filter of its own format.
    for (const PlaylistExtension& known : kPlaylistExtensions) {
      // Builds both cases of each ending; toupper gets the char as unsigned char, since a negative
      // char is undefined for it.
      std::string lower = "*." + std::string(known.extension), upper = lower;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const std::string& pattern : {lower, upper}) {
        const auto& all = filters[0].patterns;
        QVERIFY2(std::find(all.begin(), all.end(), pattern) != all.end(), pattern.c_str());
        int formats = 0;
        // Only the format filters count: i starts past the first filter and stops before the last.
        for (std::size_t i = 1; i + 1 < filters.size(); ++i) {
          const auto& own = filters[i].patterns;
          formats += static_cast<int>(std::count(own.begin(), own.end(), pattern));
        }
        // Exactly one format filter lists each pattern, neither none nor two.
        QVERIFY2(formats == 1, pattern.c_str());
      }
    }
  }

  // --- Save chooser (S&ave As) ---------------------------------------------

  void saveChooser_data() {
    // files exist before the click; answers and replies are queued; events records each chooser
    // ("save") and each prompt ("box").
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("loaded");       // lblSave from the settings file
    QTest::addColumn<QStringList>("answers");  // a file name, or "cancel"
    QTest::addColumn<QStringList>("replies");  // "yes" or "no" to the replace prompt
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("new file, no prompt") << QStringList{} << "" << QStringList{"new.html"}
                                         << QStringList{} << "new.html" << QStringList{"save"};
    QTest::newRow("cancel keeps the loaded path")
        << QStringList{"old.html"} << "old.html" << QStringList{"cancel"} << QStringList{}
        << "old.html" << QStringList{"save"};
    QTest::newRow("cancel on first use: no prompt, stays empty")
        << QStringList{} << "" << QStringList{"cancel"} << QStringList{} << ""
        << QStringList{"save"};
    // Choosing an existing file asks whether to replace it; Yes takes it.
    QTest::newRow("existing, Yes")
        << QStringList{"page.html"} << "" << QStringList{"page.html"} << QStringList{"yes"}
        << "page.html" << QStringList{"save", "box"};
    // After No the chooser opens again, and a second existing file is taken without asking.
    QTest::newRow("existing, No, another existing file is taken without a prompt")
        << QStringList{"page.html", "other.html"} << "" << QStringList{"page.html", "other.html"}
        << QStringList{"no"} << "other.html" << QStringList{"save", "box", "save"};
    QTest::newRow("existing, No, cancel keeps the loaded path")
        << QStringList{"page.html", "old.html"} << "old.html" << QStringList{"page.html", "cancel"}
        << QStringList{"no"} << "old.html" << QStringList{"save", "box", "save"};
    QTest::newRow("existing, No, a new file")
        << QStringList{"page.html"} << "" << QStringList{"page.html", "fresh.html"}
        << QStringList{"no"} << "fresh.html" << QStringList{"save", "box", "save"};
  }

  void saveChooser() {
    QFETCH(QStringList, files);
    QFETCH(QString, loaded);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, replies);
    QFETCH(QString, shown);
    QFETCH(QStringList, events);
    Desk desk;
    // Each existing file holds "<html>\r\n", checked again at the end to show that choosing writes
    // nothing.
    for (const QString& file : files) writeBytes(desk.path(file), "<html>\r\n");
    const QString loadedPath = loaded.isEmpty() ? QString() : desk.path(loaded);
    writeBytes(desk.settingsFile(), "save" + loadedPath.toStdString() + "\r\n");
    MainWindow main(desk.platform, desk.desktop);
    for (const QString& answer : answers) {
      desk.desktop.saveAnswers.push_back(answer == QLatin1String("cancel")
                                             ? std::nullopt
                                             : std::optional<std::string>(desk.stdPath(answer)));
    }
    for (const QString& reply : replies) {
      // Replies are consumed one per prompt, in order.
      desk.desktop.answers.push_back(reply == QLatin1String("yes") ? MessageResult::Yes
                                                                   : MessageResult::No);
    }
    click(&main, "Command2");
    QCOMPARE(label(&main, "lblSave"), shown.isEmpty() ? QString() : desk.path(shown));
    QCOMPARE(qStrings(desk.desktop.events), events);
    for (const RecordedBox& box : desk.desktop.boxes) {
      // Each prompt names the first answer; its two sentences are joined by a carriage return.
      QCOMPARE(box.text, desk.stdPath(answers[0]) + " already exists.\rDo you want to replace it?");
      QCOMPARE(box.title, std::string("Save As"));
      QCOMPARE(box.style, MessageStyle::YesNoExclamation);
    }
    for (std::size_t i = 0; i < desk.desktop.chooserCalls.size(); ++i) {
      const ChooserCall& call = desk.desktop.chooserCalls[i];
      QCOMPARE(call.kind, ChooserCall::Kind::Save);
      // The Save chooser has no title of its own and offers .html and .htm in both cases.
      QCOMPARE(call.title, std::string());
      QCOMPARE(call.filter, std::string("Web Page|*.html;*.HTML;*.htm;*.HTM"));
      // As with the open chooser, a second call starts at the first answer.
      QCOMPARE(QString::fromStdString(call.startPath), i == 0 ? loadedPath : desk.path(answers[0]));
    }
    // Choosing writes nothing.
    for (const QString& file : files)
      QCOMPARE(readBytes(desk.path(file)), std::string("<html>\r\n"));
  }

  // Save As names the page after the playlist while there is none, and a
  // name typed without an extension gets ".html".
  void saveChooserSuggestsAndCompletes_data() {
    // playlist and page are written to the settings file, empty for none; start is where the
    // chooser must open, answer what is typed, shown what lblSave then holds.
    QTest::addColumn<QString>("playlist");  // in the settings file
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("start");   // where the chooser opens
    QTest::addColumn<QString>("answer");  // typed
    QTest::addColumn<QString>("shown");
    // With no page chosen, the suggestion takes the playlist's folder and name with .html:
    // music/My Mix.m3u gives music/My Mix.html.
    QTest::newRow("named after the playlist") << "music/My Mix.m3u"
                                              << ""
                                              << "music/My Mix.html"
                                              << "music/My Mix.html"
                                              << "music/My Mix.html";
    QTest::newRow("a chosen page stays the start") << "music/a.m3u"
                                                   << "www/b.html"
                                                   << "www/b.html"
                                                   << "www/c.htm"
                                                   << "www/c.htm";
    QTest::newRow("no extension: .html") << ""
                                         << ""
                                         << ""
                                         << "www/index"
                                         << "www/index.html";
    // Only a dot in the last path part counts: my.site is a folder, so index gets .html.
    QTest::newRow("a dot in a folder name is no extension") << ""
                                                            << ""
                                                            << ""
                                                            << "my.site/index"
                                                            << "my.site/index.html";
    QTest::newRow("another extension is left for Compile to refuse") << ""
                                                                     << ""
                                                                     << ""
                                                                     << "www/page.txt"
                                                                     << "www/page.txt";
  }

  void saveChooserSuggestsAndCompletes() {
    QFETCH(QString, playlist);
    QFETCH(QString, page);
    QFETCH(QString, start);
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    Desk desk;
    // Makes a name a full path in the test folder and leaves an empty name empty, so no path is
    // set.
    const auto full = [&](const QString& name) { return name.isEmpty() ? name : desk.path(name); };
    writeBytes(desk.settingsFile(), "list" + full(playlist).toStdString() + "\r\nsave" +
                                        full(page).toStdString() + "\r\n");
    MainWindow main(desk.platform, desk.desktop);
    desk.desktop.saveAnswers.push_back(desk.stdPath(answer));
    click(&main, "Command2");
    QCOMPARE(QString::fromStdString(desk.desktop.chooserCalls.at(0).startPath), full(start));
    QCOMPARE(label(&main, "lblSave"), desk.path(shown));
  }

  // --- Playlists dropped and chosen again -----------------------------------

  void recentListKeeping_data() {
    // before is the kept list, newest first; chosen is the playlist just used; after is what
    // withChosen must return.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("into an empty list") << QStringList{} << "/a.m3u" << QStringList{"/a.m3u"};
    QTest::newRow("newest first") << QStringList{"/a.m3u"} << "/b.m3u"
                                  << QStringList{"/b.m3u", "/a.m3u"};
    // A path already kept moves to the front instead of appearing twice.
    QTest::newRow("once, moved to the front")
        << QStringList{"/a.m3u", "/b.m3u", "/c.m3u"} << "/b.m3u"
        << QStringList{"/b.m3u", "/a.m3u", "/c.m3u"};
    QStringList ten;
    for (int i = 0; i < 10; ++i) ten << QStringLiteral("/%1.m3u").arg(i);
    // With ten kept, the new path goes first and /9.m3u, the oldest, drops out, leaving ten.
    QStringList kept = ten.mid(0, 9);
    kept.prepend(QStringLiteral("/new.m3u"));
    QTest::newRow("ten at most: the oldest goes") << ten << "/new.m3u" << kept;
    // A path holding a line break cannot survive the line-based file, so it is refused and the
    // list comes back unchanged.
    QTest::newRow("a line break cannot be kept")
        << QStringList{"/a.m3u"} << "/b\n.m3u" << QStringList{"/a.m3u"};
  }

  void recentListKeeping() {
    QFETCH(QStringList, before);
    QFETCH(QString, chosen);
    QFETCH(QStringList, after);
    std::vector<std::string> paths;
    for (const QString& path : before) paths.push_back(path.toStdString());
    const std::vector<std::string> kept = withChosen(paths, chosen.toStdString());
    QCOMPARE(qStrings(kept), after);
    // The file keeps the list as it is, CR LF or LF.
    QCOMPARE(qStrings(parseRecent(recentText(kept))), after);
    // Each path followed by CR LF and a blank line: parseRecent must drop the CRs and the empty
    // lines.
    std::string crlf;
    for (const std::string& path : kept) crlf += path + "\r\n\r\n";
    QCOMPARE(qStrings(parseRecent(crlf)), after);
  }

  // Chosen playlists come back in the list of the arrow beside the playlist,
  // in the next session too, and the settings file stays as it was.
  void recentPlaylistsReopen() {
    Desk desk;
    for (const char* name : {"a.m3u", "b.pls"}) writeBytes(desk.path(name), "#EXTM3U\r\n");
    {
      // The first window lives in this block only and is destroyed before the recent file is read.
      MainWindow main(desk.platform, desk.desktop);
      for (const char* name : {"a.m3u", "b.pls"}) {
        desk.desktop.openAnswers.push_back(desk.stdPath(name));
        click(&main, "btnFile");
      }
    }
    // Newest first, each path ending in LF.
    QCOMPARE(readBytes(desk.path("Quillora.recent")),
             desk.stdPath("b.pls") + "\n" + desk.stdPath("a.m3u") + "\n");
    // Choosing playlists writes only the recent file; no settings file appears.
    QVERIFY(!QFile::exists(desk.settingsFile()));
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto* menu = control<QMenu>(&main, "mnuRecent");
    // Alt+Y opens the list, which waits for a choice; here it is looked at
    // and closed.
    bool shown = false;
    // The menu blocks while shown, so a zero timer runs the check inside its event loop and closes
    // it, which lets the key click return.
    QTimer::singleShot(0, menu, [&] {
      shown = menu->isVisible();
      menu->close();
    });
    QTest::keyClick(&main, Qt::Key_Y, Qt::AltModifier);
    QTRY_VERIFY(shown);
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    // The most recent playlist is at the top.
    QCOMPARE(actions[0]->text(), desk.path("b.pls"));
    // Triggering the older entry makes it the playlist and moves it to the front of the file.
    actions[1]->trigger();
    QCOMPARE(label(&main, "lblFile"), desk.path("a.m3u"));
    QCOMPARE(readBytes(desk.path("Quillora.recent")),
             desk.stdPath("a.m3u") + "\n" + desk.stdPath("b.pls") + "\n");
  }

  void dropAPlaylist_data() {
    // Files are dropped together in this order; names under gone/ are never created.
    QTest::addColumn<QStringList>("files");  // dropped, in this order; created unless "gone"
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("a playlist") << QStringList{"mix.m3u"} << true << "mix.m3u" << QStringList{};
    // Endings match whatever their case.
    QTest::newRow("capital letters")
        << QStringList{"MIX.XSPF"} << true << "MIX.XSPF" << QStringList{};
    // cover.jpg is no playlist; set.cue comes before b.pls, so it is the one taken.
    QTest::newRow("the first playlist among other files")
        << QStringList{"cover.jpg", "set.cue", "b.pls"} << true << "set.cue" << QStringList{};
    // Without a playlist the drag is refused at enter, and no drop follows.
    QTest::newRow("no playlist: refused")
        << QStringList{"song.mp3"} << false << "" << QStringList{};
    // The name decides acceptance; only the drop finds the file missing, shows a box and leaves
    // lblFile empty.
    QTest::newRow("a playlist that is gone") << QStringList{"gone/mix.m3u"} << true << ""
                                             << QStringList{"%1/gone/mix.m3u does not exist."};
  }

  void dropAPlaylist() {
    QFETCH(QStringList, files);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);
    QFETCH(QStringList, boxes);
    Desk desk;
    QList<QUrl> urls;
    for (const QString& file : files) {
      if (!file.startsWith(QLatin1String("gone/"))) writeBytes(desk.path(file), "#EXTM3U\r\n");
      urls << QUrl::fromLocalFile(desk.path(file));
    }
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QMimeData data;
    data.setUrls(urls);
    // Aimed at Frame1's centre, a point inside the main window.
    const QPoint at = control<QWidget>(&main, "Frame1")->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // A drop is sent only after an accepted enter, as a real drag would do.
    if (accepted) {
      QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&main, &drop);
    }
    QCOMPARE(label(&main, "lblFile"), shown.isEmpty() ? QString() : desk.path(shown));
    QStringList expected;
    for (const QString& box : boxes) expected << box.arg(desk.folder.path());
    QCOMPARE(qStrings(desk.desktop.boxTexts()), expected);
  }

  // --- Compile -------------------------------------------------------------

  void compile_data() {
    // Each row: a playlist file and its bytes, the alignment string, and the kept page the result
    // must match.
    QTest::addColumn<QString>("playlist");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("align");
    QTest::addColumn<QString>("keptPage");

    QTest::newRow("m3u, center")
        << "list.m3u"
        << QByteArray(
               "#EXTM3U\r\n#EXTINF:245,Band - One\r\na.mp3\r\n#EXTINF:62,Two, Too\r\nb.mp3\r\n")
        << "010"
        << "window-m3u-center.html";
    QTest::newRow("pls, left")
        << "list.pls"
        << QByteArray(
               "[playlist]\r\nFile1=a.mp3\r\nTitle1=First\r\nLength1=3725\r\n"
               "NumberOfEntries=1\r\n")
        << "100"
        << "window-pls-left.html";
    // m3u8 with LF line endings only, aligned right.
    QTest::newRow("m3u8, right") << "list.m3u8"
                                 << QByteArray("#EXTM3U\n#EXTINF:5,Short\nshort.mp3\n") << "001"
                                 << "window-m3u8-right.html";
    // A playlist with no entries and no alignment chosen.
    QTest::newRow("no alignment") << "list.m3u" << QByteArray("#EXTM3U\r\n") << "000"
                                  << "window-no-alignment.html";
  }

  void compile() {
    QFETCH(QString, playlist);
    QFETCH(QByteArray, content);
    QFETCH(QString, align);
    QFETCH(QString, keptPage);
    const QStringList colors = {"#000000", "#F0F0F0", "#3A7BD5", "#DDDDDD", "#BBBBBB"};
    const QList<int> numbers = {0, 15790320, 13990714, 14540253, 12303291};
    Desk desk;
    // A separate platform that records reading threads, pointed at the test folder.
    ThreadWatchingPlatform platform;
    platform.folder = desk.folder.path().toStdString();
    writeBytes(desk.path(playlist), content.toStdString());
    writeBytes(desk.settingsFile(),
               settingsFor(desk.path(playlist), desk.path("page.html"), colors, numbers, align));
    FakeDesktop desktop;
    MainWindow main(platform, desktop);
    // Cleared after construction, so only the compile's reads are counted.
    platform.readingThreads.clear();  // the settings file was read while loading
    compileAndWait(main);
    // An empty string from differenceFromKeptPage means the page matches.
    QCOMPARE(differenceFromKeptPage(keptPage.toStdString(), readBytes(desk.path("page.html"))),
             std::string());
    QCOMPARE(qStrings(desktop.boxTexts()), QStringList{"Done!"});
    QCOMPARE(desktop.boxes.front().title, std::string());  // the program's title shows
    // The playlist is read off the window's thread, which stays free.
    QCOMPARE(platform.readingThreads.size(), std::size_t(1));
    // One read, and not on this thread, which runs the window.
    QVERIFY(platform.readingThreads.front() != std::this_thread::get_id());
    // compiling() is false again once compileFinished has come.
    QVERIFY(!main.compiling());
  }

  void compileTypicalRoad() {
    // Everything chosen through the window's own choosers, then compiled.
    Desk desk;
    // EXTINF:600 is 600 seconds, reported below as 10:00.
    writeBytes(desk.path("songs.m3u"), "#EXTM3U\r\n#EXTINF:600,Band - Ten\r\nten.mp3\r\n");
    MainWindow main(desk.platform, desk.desktop);
    desk.desktop.openAnswers.push_back(desk.stdPath("songs.m3u"));
    click(&main, "btnFile");
    desk.desktop.saveAnswers.push_back(desk.stdPath("songs.html"));
    click(&main, "Command2");
    // Black, white, red, green and blue with red in the low byte, one per colour row in order.
    const int numbers[5] = {0, 16777215, 255, 65280, 16711680};
    for (int row = 0; row < 5; ++row) {
      desk.desktop.colorAnswers.push_back(numbers[row]);
      click(&main, kColorButtons[row]);
    }
    // Right, then Center: the last click wins, so the page is centred.
    click(&main, "optTable_2");
    click(&main, "optTable_1");
    compileAndWait(main);
    QCOMPARE(
        differenceFromKeptPage("window-chosen-colours.html", readBytes(desk.path("songs.html"))),
        std::string());
    QCOMPARE(qStrings(desk.desktop.boxTexts()), QStringList{"Done!"});
    // Under it, what was made and where.
    QCOMPARE(qStrings(desk.desktop.details),
             QStringList{"1 track, total length 10:00\nPage: " + desk.path("songs.html")});
  }

  void compileProblems_data() {
    // An empty playlist means missing.m3u, never written; a text ending in "*" is a prefix that
    // must be followed by more text.
    QTest::addColumn<QString>("playlist");  // "" for a missing playlist
    QTest::addColumn<QStringList>("colors");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("titles");  // of the boxes shown
    QTest::addColumn<QStringList>("texts");   // their texts; "*" ends a prefix
    QTest::addColumn<bool>("pageWritten");
    const QStringList colors = {"#000000", "#F0F0F0", "#3A7BD5", "#DDDDDD", "#BBBBBB"};
    QStringList missingText = colors;
    missingText[1] = QStringLiteral("Text");
    QTest::newRow("missing playlist") << "" << colors << "page.html" << QStringList{"Quillora"}
                                      << QStringList{"The page could not be made.\n*"} << false;
    // Text at its placeholder and the playlist missing: the colour box comes alone, before any
    // playlist check.
    QTest::newRow("missing colour wins")
        << "" << missingText << "page.html" << QStringList{"Missing color!"}
        << QStringList{"Please enter a Text color!"} << false;
    // nowhere/ does not exist, so the page cannot be written.
    QTest::newRow("page folder missing")
        << "a.m3u" << colors << "nowhere/page.html" << QStringList{"Quillora"}
        << QStringList{"The page could not be made.\n*"} << false;
    // The core replaces a page only when the run completes.
    QTest::newRow("bad PLS line") << "a.pls" << colors << "page.html" << QStringList{"Quillora"}
                                  << QStringList{"The page could not be made.\n*"} << false;
    // A wrong type touches no file and shows nothing after its own box.
    QTest::newRow("wrong page type")
        << "a.m3u" << colors << "page.txt" << QStringList{"Wrong File Type!"}
        << QStringList{"Output file MUST be a .html file!"} << false;
  }

  void compileProblems() {
    QFETCH(QString, playlist);
    QFETCH(QStringList, colors);
    QFETCH(QString, page);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, texts);
    QFETCH(bool, pageWritten);
    Desk desk;
    // A playlist path in the test folder that is never created, unless the row names a playlist.
    QString listPath = desk.path(QStringLiteral("missing.m3u"));
    if (!playlist.isEmpty()) {
      listPath = desk.path(playlist);
      // A .pls gets a line with no equals sign, which the compile must reject; any other playlist
      // gets one valid entry.
      writeBytes(listPath, playlist.endsWith(QLatin1String(".pls"))
                               ? "[playlist]\r\nTitle1 no equals sign\r\n"
                               : "#EXTM3U\r\n#EXTINF:1,A\r\n");
    }
    writeBytes(desk.settingsFile(),
               settingsFor(listPath, desk.path(page), colors, kUncoloured, "010"));
    MainWindow main(desk.platform, desk.desktop);
    compileAndWait(main);
    QStringList shownTitles;
    for (const RecordedBox& box : desk.desktop.boxes)
      shownTitles << QString::fromStdString(box.title);
    QCOMPARE(shownTitles, titles);
    for (int i = 0; i < texts.size(); ++i) {
      const QString text = QString::fromStdString(desk.desktop.boxes[std::size_t(i)].text);
      // Prefix rows: the text starts with the prefix, adds a reason and shows as Critical.
      if (texts[i].endsWith(u'*')) {
        const QString prefix = texts[i].chopped(1);
        QVERIFY2(text.startsWith(prefix) && text.size() > prefix.size(), qPrintable(text));
        QCOMPARE(desk.desktop.boxes[std::size_t(i)].style, MessageStyle::Critical);
      } else {
        QCOMPARE(text, texts[i]);
      }
    }
    // No row writes a page: a failed run leaves no file.
    QCOMPARE(QFile::exists(desk.path(page)), pageWritten);
    // No override cursor is left after a failed run.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }

  // open queues the Open Page answer; address is the URL then passed to the desktop.
  void doneOffersToOpenThePage_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("open");        // the user presses "Open Page"
    QTest::addColumn<QString>("address");  // %1 is the folder
    QTest::newRow("OK") << "page.html" << false << "";
    QTest::newRow("Open Page") << "page.html" << true << "file://%1/page.html";
    // A space becomes %20 and each non-ASCII letter its UTF-8 bytes: ä is %C3%A4, é is %C3%A9.
    QTest::newRow("Open Page, a name with a space and an umlaut")
        << "My Pägé.html" << true << "file://%1/My%20P%C3%A4g%C3%A9.html";
  }

  void doneOffersToOpenThePage() {
    QFETCH(QString, page);
    QFETCH(bool, open);
    QFETCH(QString, address);
    const QStringList colors = {"#000000", "#F0F0F0", "#3A7BD5", "#DDDDDD", "#BBBBBB"};
    Desk desk;
    writeBytes(desk.path("list.m3u"), "#EXTM3U\r\n");
    writeBytes(desk.settingsFile(),
               settingsFor(desk.path("list.m3u"), desk.path(page), colors, kUncoloured, "010"));
    MainWindow main(desk.platform, desk.desktop);
    if (open) desk.desktop.answers.push_back(MessageResult::OpenPage);
    compileAndWait(main);
    QCOMPARE(desk.desktop.boxes.size(), std::size_t(1));
    const RecordedBox& done = desk.desktop.boxes.front();
    QCOMPARE(done.text, std::string("Done!"));
    QCOMPARE(done.title, std::string());
    // The Done box is shown as PlainOpenPage, the style that offers Open Page.
    QCOMPARE(done.style, MessageStyle::PlainOpenPage);
    QCOMPARE(qStrings(desk.desktop.openedUrls),
             open ? QStringList{address.arg(desk.folder.path())} : QStringList{});
    QVERIFY(QFile::exists(desk.path(page)));
  }

  void compileWithNothingChosenSaysWhatToDo() {
    Desk desk;
    const QStringList colors = {"#000000", "#F0F0F0", "#3A7BD5", "#DDDDDD", "#BBBBBB"};
    // All colours are set, but both paths are empty.
    writeBytes(desk.settingsFile(), settingsFor("", "", colors, kUncoloured, "010"));
    MainWindow main(desk.platform, desk.desktop);
    compileAndWait(main);
    QCOMPARE(qStrings(desk.desktop.boxTexts()),
             QStringList{"The page could not be made.\nNo playlist is chosen. Choose one with "
                         "\"Choose List\"."});
  }

  // --- Fonts and the screen -------------------------------------------------

  // Every desktop font from 9 to 16 points: the windows take it at its own
  // size, show every caption whole and stay inside a 1366 x 768 screen and
  // the screen they are on; the help window, which would not, is smaller and
  // keeps its buttons inside.
  void windowsFitTheScreen_data() {
    // Whole points from 9 to 16, and 11.5 between two steps.
    QTest::addColumn<qreal>("points");
    for (qreal points = 9; points <= 16; points += 1) {
      QTest::addRow("%g points", points) << points;
    }
    QTest::newRow("11.5 points") << 11.5;
  }

  void windowsFitTheScreen() {
    QFETCH(qreal, points);
    const QFont desktopFont = QApplication::font();
    // Restores the application font however the test ends, including an early return from a failed
    // check.
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(desktopFont); });
    QFont font = desktopFont;
    font.setPointSizeF(points);
    // Set before the window is built, so the windows take this size as the desktop's.
    QApplication::setFont(font);
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    click(&main, "Command4");
    click(&main, "btnAbout");
    click(&main, "btnHelp");
    // The room a 1366 x 768 screen leaves inside a window's title bar and borders.
    const QSize laptop(1366 - 16, 768 - 48);
    // The screen in use may be smaller than the 1350 by 720 a 1366 x 768 screen leaves, so both
    // limits are checked.
    const QSize screen = main.screen()->availableGeometry().size();
    QWidget* const windows[] = {&main, main.previewWindow(), main.aboutWindow(), main.helpWindow()};
    for (QWidget* window : windows) {
      const QString name = window->objectName();
      // Every window takes the desktop size unchanged.
      QCOMPARE(window->font().pointSizeF(), points);
      QVERIFY2(window->width() <= laptop.width() && window->height() <= laptop.height(),
               qPrintable(name));
      QVERIFY2(window->width() <= screen.width() && window->height() <= screen.height(),
               qPrintable(name));
      const QStringList problems = clippedCaptions(*window);
      QVERIFY2(problems.isEmpty(), qPrintable(name + ": " + problems.join(u';')));
      for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        // Visible buttons only; the hidden Command3 lies outside the client area, as startWindow
        // checks.
        if (button->isVisible() && button->objectName() != QLatin1String("Command3")) {
          QVERIFY2(window->rect().contains(button->geometry()),
                   qPrintable(name + " " + button->objectName()));
        }
      }
    }
    // In proportion to the font, from the layout's 8 points on.
    QVERIFY(twipsScale(main) >= points / kLayoutPoints * kNaturalScale);
  }

  // --- A compile that takes long -------------------------------------------

  // Midway through a run: the window answers, shows how far the run has
  // come, and keeps the controls that would change it disabled; Cancel (or
  // Escape) stops it, and the old page stays with no temporary file beside it.
  void cancelMidway_data() {
    // style is appended after the fifteen settings lines; the modern row also cancels with Escape
    // instead of the button.
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("classic, Cancel") << "" << false;
    QTest::newRow("modern (two passes), Escape") << "stylmodern\r\n" << true;
  }

  void cancelMidway() {
    QFETCH(QString, style);
    QFETCH(bool, byEscape);
    const QStringList colors = {"#000000", "#F0F0F0", "#3A7BD5", "#DDDDDD", "#BBBBBB"};
    Desk desk;
    BlockingPlatform platform;
    platform.folder = desk.folder.path().toStdString();
    std::string playlist = "#EXTM3U\r\n";
    // Each entry is 34 bytes, so about 68000 bytes, far past the 8192 let through before the hold.
    for (int i = 0; i < 2000; ++i) playlist += "#EXTINF:61,Band - Song\r\nsong.mp3\r\n";
    writeBytes(desk.path("list.m3u"), playlist);
    // A page the cancelled run must leave as it is.
    writeBytes(desk.path("page.html"), "old page");
    platform.blockedPath = desk.stdPath("list.m3u");
    writeBytes(desk.settingsFile(), settingsFor(desk.path("list.m3u"), desk.path("page.html"),
                                                colors, kUncoloured, "010") +
                                        style.toStdString());
    MainWindow main(platform, desk.desktop);
    // Also releases the reader if a check below returns early.
    const BlockingPlatform::LetGoAtEnd letGo{platform};
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // The folder's names before the run, to catch any file a run leaves behind.
    const QStringList before = namesIn(desk.folder.path());
    QSignalSpy finished(&main, &MainWindow::compileFinished);
    click(&main, "btnCompile");
    // Returns once the reader has announced its hold, so the run is midway from here on.
    platform.waitUntilHeld();
    QVERIFY(main.compiling());
    // Every control that would change the run is disabled while it runs.
    for (const char* name :
         {"btnFile", "Command2", "btnBg", "optTable_0", "optStyle_1", "btnCompile", "chkStart"}) {
      QVERIFY2(!control<QWidget>(&main, name)->isEnabled(), name);
    }
    // Help, About, Preview and Cancel stay usable during the run.
    for (const char* name : {"btnHelp", "btnAbout", "Command4", "btnCancel"}) {
      QVERIFY2(control<QWidget>(&main, name)->isEnabled(), name);
    }
    // Past the quiet half second, the share read shows: some, not all.
    auto* bar = control<QProgressBar>(&main, "barProgress");
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->value() > 0 && bar->value() < bar->maximum());
    QVERIFY(control<QWidget>(&main, "btnCancel")->isVisible());
    // Escape and the Cancel button must stop the run the same way.
    if (byEscape) {
      QTest::keyClick(&main, Qt::Key_Escape);
    } else {
      click(&main, "btnCancel");
    }
    // The reader is released only after the cancel, so the run meets the cancel when it goes on.
    platform.letGo();
    QVERIFY(finished.wait());
    QVERIFY(!main.compiling());
    QCOMPARE(readBytes(desk.path("page.html")), std::string("old page"));
    // No file added or removed: no temporary page is left.
    QCOMPARE(namesIn(desk.folder.path()), before);
    QVERIFY(desk.desktop.boxes.empty());  // a cancel is no failure to report
    QVERIFY(label(&main, "lblStatus").contains(QLatin1String("cancelled")));
    QVERIFY(!bar->isVisible());
    for (const char* name : {"btnFile", "btnCompile", "optStyle_1"}) {
      QVERIFY2(control<QWidget>(&main, name)->isEnabled(), name);
    }
    // Start times comes back enabled only for the modern style.
    QCOMPARE(control<QWidget>(&main, "chkStart")->isEnabled(), !style.isEmpty());
  }

  // Closing the window while a compile runs asks first; No keeps both.
  void closingDuringACompileAsks() {
    const QStringList colors = {"#000000", "#F0F0F0", "#3A7BD5", "#DDDDDD", "#BBBBBB"};
    Desk desk;
    BlockingPlatform platform;
    platform.folder = desk.folder.path().toStdString();
    std::string playlist = "#EXTM3U\r\n";
    // 1000 entries of 34 bytes, about 34000 bytes, still far past the hold.
    for (int i = 0; i < 1000; ++i) playlist += "#EXTINF:61,Band - Song\r\nsong.mp3\r\n";
    writeBytes(desk.path("list.m3u"), playlist);
    platform.blockedPath = desk.stdPath("list.m3u");
    writeBytes(desk.settingsFile(), settingsFor(desk.path("list.m3u"), desk.path("page.html"),
                                                colors, kUncoloured, "010"));
    MainWindow main(platform, desk.desktop);
    const BlockingPlatform::LetGoAtEnd letGo{platform};
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QSignalSpy finished(&main, &MainWindow::compileFinished);
    click(&main, "btnCompile");
    platform.waitUntilHeld();
    // No to the question: close() returns false and the run goes on.
    desk.desktop.answers.push_back(MessageResult::No);
    QVERIFY(!main.close());
    QVERIFY(main.isVisible() && main.compiling());
    QCOMPARE(desk.desktop.boxes.size(), std::size_t(1));
    QCOMPARE(desk.desktop.boxes.front().style, MessageStyle::YesNoExclamation);
    // Yes: the window closes while the run is still held.
    desk.desktop.answers.push_back(MessageResult::Yes);
    QVERIFY(main.close());
    // The reader is released after closing, and the run still reports its finish.
    platform.letGo();
    QVERIFY(finished.wait());
    // No page existed before, and the stopped run writes none.
    QVERIFY(!QFile::exists(desk.path("page.html")));  // stopped: no page
  }

  // --- Exit and closing ----------------------------------------------------

  void exitEndsAtOnce() {
    Desk desk;
    MainWindow main(desk.platform, desk.desktop);
    main.show();
    click(&main, "Command4");
    click(&main, "btnAbout");
    click(&main, "Command1");
    // Exit asks the desktop exactly once to end the program.
    QCOMPARE(desk.desktop.endProgramCalls, 1);
    // No close handling: the other windows are left as they were.
    QVERIFY(main.previewWindow() != nullptr && main.previewWindow()->isVisible());
    QVERIFY(main.aboutWindow() != nullptr && main.aboutWindow()->isVisible());
    QVERIFY(main.isVisible());
    QVERIFY(!QFile::exists(desk.settingsFile()));  // nothing saved
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
