// The hidden dedication: click sequences and colour relations.
#include <QtTest>

#include "TestSupport.h"
#include "frontend/MainWindow.h"

using namespace quillora;
using namespace quillora::testing;

namespace {

// Records the main window's title at the moment each box is shown.
class TitleWatchingDesktop : public FakeDesktop {
 public:
  // Set after the window is built; a box shown while it is null records an empty title.
  QWidget* window = nullptr;
  QStringList titlesAtBoxes;
  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override {
    // Read before the box is passed on, so it is the title at the moment the box appears.
    titlesAtBoxes << (window != nullptr ? window->windowTitle() : QString());
    return FakeDesktop::messageBox(text, title, style);
  }
};

// Colours for Background, Text, Table BG, Highlight BG, Highlight Text.
std::string colorSettings(const QStringList& c) {
  // Only the playlist path and the five colours are set; every other value is left as
  // SettingsValues has it.
  SettingsValues values;
  values.page.listPath = "/music/list.m3u";
  values.page.bgColor = c[0].toStdString();
  values.page.textColor = c[1].toStdString();
  values.page.tableColor = c[2].toStdString();
  values.page.hlColor = c[3].toStdString();
  values.page.hltextColor = c[4].toStdString();
  return settingsText(values);
}

// The texts of colours never chosen; they differ from one another, so they never meet the
// relations below.
const QStringList kPlaceholders = {"Background", "Text", "Table BG", "Highlight BG",
                                   "Highlight Text"};
// kPlain and kFull share one pattern: Background, Table BG and Highlight Text one colour, Text and
// Highlight BG another. kFull uses two particular texts, kPlain others.
const QStringList kPlain = {"#111111", "#222222", "#111111", "#222222", "#111111"};
const QStringList kFull = {"#3A7BD5", "#C4E1A9", "#3A7BD5", "#C4E1A9", "#3A7BD5"};
// The clicks, in order: the playlist label, the background label, the fourth swatch, then the
// version label.
const QStringList kSequence = {"lblFile", "lblBg", "rgb4", "Label1"};

// Title and box text of the variant for kFull's exact colours; the next two belong to the variant
// for any colours in the same relations.
const QString kFullTitle = QStringLiteral("You Are My Everything");
const QString kFullBox =
    QStringLiteral("I love you sweetheart... come over and cuddle with me!|For Liralen");
const QString kPlainTitle = QStringLiteral("Liralen + Tobb = <3");
const QString kPlainBox = QStringLiteral("Tobb loves Liralen|All About Love");

}  // namespace

class DedicationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { useQuilloraStyle(); }

  void sequences_data() {
    QTest::addColumn<QStringList>("colors");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("boxes");  // "text|title"

    QTest::newRow("placeholders differ: nothing")
        << kPlaceholders << kSequence << "Quillora" << QStringList{};
    QTest::newRow("plain") << kPlain << kSequence << kPlainTitle << QStringList{kPlainBox};
    QTest::newRow("full, not both") << kFull << kSequence << kFullTitle << QStringList{kFullBox};
    // Lower-case colours keep the relations but not kFull's exact texts, so only the plain variant
    // shows.
    QTest::newRow("full colours in lower case: plain only")
        << QStringList{"#3a7bd5", "#c4e1a9", "#3a7bd5", "#c4e1a9", "#3a7bd5"} << kSequence
        << kPlainTitle << QStringList{kPlainBox};
    // Table BG one step off breaks its match with Background, so nothing happens.
    QTest::newRow("Table BG differs: nothing")
        << QStringList{"#3A7BD5", "#C4E1A9", "#3A7BD6", "#C4E1A9", "#3A7BD5"} << kSequence
        << "Quillora" << QStringList{};
    QTest::newRow("Highlight BG differs from Text: nothing")
        << QStringList{"#111111", "#222222", "#111111", "#222223", "#111111"} << kSequence
        << "Quillora" << QStringList{};
    QTest::newRow("without lblFile: nothing")
        << kPlain << QStringList{"lblBg", "rgb4", "Label1"} << "Quillora" << QStringList{};
    // A repeated middle click breaks the sequence; it has to start again from lblFile, as the next
    // row shows.
    QTest::newRow("lblBg twice: nothing")
        << kPlain << QStringList{"lblFile", "lblBg", "lblBg", "rgb4", "Label1"} << "Quillora"
        << QStringList{};
    QTest::newRow("lblBg twice, then again from lblFile")
        << kPlain << QStringList{"lblFile", "lblBg", "lblBg", "rgb4",  "Label1",
                                 "lblFile", "lblBg", "rgb4",  "Label1"}
        << kPlainTitle << QStringList{kPlainBox};
    // A second version-label click right after the sequence shows no second box.
    QTest::newRow("version label again right after: nothing more")
        << kFull << QStringList{"lblFile", "lblBg", "rgb4", "Label1", "Label1"} << kFullTitle
        << QStringList{kFullBox};
    // Repeating the first click keeps the sequence going.
    QTest::newRow("lblFile twice")
        << kPlain << QStringList{"lblFile", "lblFile", "lblBg", "rgb4", "Label1"} << kPlainTitle
        << QStringList{kPlainBox};
    // Clicks on controls outside the sequence neither break nor complete it.
    QTest::newRow("other clicks do not disturb")
        << kPlain
        << QStringList{"lblFile", "lblText", "lblBg", "rgb1", "lblSave", "rgb4", "Frame1", "Label1"}
        << kPlainTitle << QStringList{kPlainBox};
    QTest::newRow("wrong order: nothing")
        << kPlain << QStringList{"lblFile", "rgb4", "lblBg", "Label1"} << "Quillora"
        << QStringList{};
    QTest::newRow("twice in a row")
        << kFull << (kSequence + kSequence) << kFullTitle << QStringList{kFullBox, kFullBox};
  }

  void sequences() {
    QFETCH(QStringList, colors);
    QFETCH(QStringList, clicks);
    QFETCH(QString, title);
    QFETCH(QStringList, boxes);
    Desk desk;
    const std::string settings = colorSettings(colors);
    // Written before the window is built, since the window reads its settings while it is
    // constructed.
    writeBytes(desk.settingsFile(), settings);
    TitleWatchingDesktop desktop;
    MainWindow main(desk.platform, desktop);
    // Set only after construction, so a box shown during it would record an empty title.
    desktop.window = &main;
    // Each click names a control by object name, so labels and swatches receive clicks too.
    for (const QString& name : clicks) click(&main, name.toLatin1().constData());
    QCOMPARE(main.windowTitle(), title);
    QStringList shown;
    for (const RecordedBox& box : desktop.boxes) {
      shown << QString::fromStdString(box.text + "|" + box.title);
      QCOMPARE(box.style, MessageStyle::Plain);  // OK only, no icon
    }
    QCOMPARE(shown, boxes);
    // The title changes before the box shows.
    for (const QString& titleAtBox : desktop.titlesAtBoxes) QCOMPARE(titleAtBox, title);
    // Nothing else changes: paths, colours, settings file.
    QCOMPARE(label(&main, "lblFile"), QStringLiteral("/music/list.m3u"));
    QCOMPARE(label(&main, "lblBg"), colors[0]);
    QCOMPARE(readBytes(desk.settingsFile()), settings);
    // The label and swatch clicks open no chooser.
    QVERIFY(desktop.chooserCalls.empty());
  }

  void otherVariantSetsTheOtherTitle() {
    Desk desk;
    writeBytes(desk.settingsFile(), colorSettings(kFull));
    MainWindow main(desk.platform, desk.desktop);
    for (const QString& name : kSequence) click(&main, name.toLatin1().constData());
    QCOMPARE(main.windowTitle(), kFullTitle);
    // Text and Highlight BG both to #222222: the plain variant.
    desk.desktop.colorAnswers = {0x222222, 0x222222};
    click(&main, "btnTxt");
    click(&main, "btnHl");
    for (const QString& name : kSequence) click(&main, name.toLatin1().constData());
    // Background, Table BG and Highlight Text stay #3A7BD5 while Text and Highlight BG now both
    // read #222222, so the relations hold without kFull's values.
    QCOMPARE(main.windowTitle(), kPlainTitle);
    // One box for each completed sequence, one per variant.
    QCOMPARE(desk.desktop.boxes.size(), std::size_t(2));
  }
};

QTEST_MAIN(DedicationTest)
#include "DedicationTest.moc"
