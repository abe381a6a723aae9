// Colour numbers, twips and chooser filters.
#include <QWidget>
#include <QtTest>

#include "frontend/ColorNumbers.h"
#include "frontend/Twips.h"
#include "platform/Desktop.h"
#include "settings/SettingsFile.h"

using namespace quillora;

namespace {

// A palette in which every role and group has a colour of its own.
QPalette distinctPalette() {
  // Numbering from 1 makes the red part n itself, so colours stay distinct while there are at most
  // 255 group and role pairs; a lookup of the wrong role then yields a wrong colour.
  QPalette palette;
  int n = 1;
  for (int group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role),
                       QColor(n % 256, (n * 7) % 256, (n * 13) % 256));
      ++n;
    }
  }
  return palette;
}

}  // namespace

class ColorNumbersTest : public QObject {
  Q_OBJECT

 private slots:
  // Red is the low byte, then green, then blue: 65280 is 0xFF00, green; 16711680 is 0xFF0000,
  // blue; 13990714 is 0xD57B3A, read as #3A7BD5.
  void rgbNumbers_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QColor>("color");
    QTest::newRow("black") << 0 << QColor(0, 0, 0);
    QTest::newRow("red in the low byte") << 255 << QColor(255, 0, 0);
    QTest::newRow("green") << 65280 << QColor(0, 255, 0);
    QTest::newRow("blue") << 16711680 << QColor(0, 0, 255);
    QTest::newRow("#3A7BD5") << 13990714 << QColor(0x3A, 0x7B, 0xD5);
    QTest::newRow("light grey") << 15790320 << QColor(0xF0, 0xF0, 0xF0);
    QTest::newRow("white") << 16777215 << QColor(255, 255, 255);
  }

  void rgbNumbers() {
    QFETCH(int, number);
    QFETCH(QColor, color);
    // Both directions are checked; the distinct palette shows that a plain number never takes a
    // palette colour.
    QCOMPARE(colorForNumber(number, distinctPalette()), color);
    QCOMPARE(numberForColor(color), number);
  }

  void highByteIgnored() {
    // A top byte of 0x01 leaves the number plain RGB: the low three bytes still read as red.
    QCOMPARE(colorForNumber(0x01000000 | 255, QPalette()), QColor(255, 0, 0));
  }

  // Each system index maps to one palette group and role, which colorForNumber must pick from the
  // distinct palette.
  void systemColors_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");
    QTest::newRow("button face (uncoloured swatch)")
        << kButtonFaceColor << int(QPalette::Active) << int(QPalette::Button);
    QTest::newRow("window background")
        << systemColor(5) << int(QPalette::Active) << int(QPalette::Base);
    QTest::newRow("window text") << systemColor(8) << int(QPalette::Active) << int(QPalette::Text);
    QTest::newRow("menu text") << systemColor(7) << int(QPalette::Active)
                               << int(QPalette::WindowText);
    QTest::newRow("highlight") << systemColor(13) << int(QPalette::Active)
                               << int(QPalette::Highlight);
    QTest::newRow("highlight text")
        << systemColor(14) << int(QPalette::Active) << int(QPalette::HighlightedText);
    QTest::newRow("button shadow")
        << systemColor(16) << int(QPalette::Active) << int(QPalette::Dark);
    QTest::newRow("grey text") << systemColor(17) << int(QPalette::Disabled) << int(QPalette::Text);
    QTest::newRow("button text (label default)")
        << kButtonTextColor << int(QPalette::Active) << int(QPalette::ButtonText);
    QTest::newRow("button highlight")
        << systemColor(20) << int(QPalette::Active) << int(QPalette::Light);
    QTest::newRow("tooltip") << systemColor(24) << int(QPalette::Active)
                             << int(QPalette::ToolTipBase);
    // Index 3 is mapped into the Inactive group rather than Active.
    QTest::newRow("inactive title bar")
        << systemColor(3) << int(QPalette::Inactive) << int(QPalette::Highlight);
    // An index past the known ones falls back to the Active Button colour, the same entry as
    // button face.
    QTest::newRow("unknown index")
        << systemColor(200) << int(QPalette::Active) << int(QPalette::Button);
  }

  void systemColors() {
    QFETCH(int, number);
    QFETCH(int, group);
    QFETCH(int, role);
    // Each number must count as a system colour before its palette lookup is checked.
    QVERIFY(isSystemColor(number));
    const QPalette palette = distinctPalette();
    QCOMPARE(colorForNumber(number, palette),
             palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
  }

  void buttonFaceIsTheSettingsValue() {
    QCOMPARE(kButtonFaceColor, systemColor(15));
    // Stored as a signed int, 0x8000000F is -2147483633, the value written for uncoloured
    // swatches.
    QCOMPARE(static_cast<std::uint32_t>(kButtonFaceColor), 0x8000000Fu);
  }

  // Pixels are twips × dpi / 1440, rounded to nearest: 4920 at 96 dpi is 328; 8 gives 0.53, so 1;
  // 7 gives 0.47, so 0; 255 at 120 dpi gives 21.25, so 21.
  void twips_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("main window width") << 4920 << 96 << 328;
    QTest::newRow("main window height") << 3210 << 96 << 214;
    QTest::newRow("preview width") << 3960 << 96 << 264;
    QTest::newRow("one pixel") << 15 << 96 << 1;
    QTest::newRow("half a pixel rounds up") << 8 << 96 << 1;
    QTest::newRow("less rounds down") << 7 << 96 << 0;
    QTest::newRow("150 per cent") << 4920 << 144 << 492;
    QTest::newRow("125 per cent") << 255 << 120 << 21;
    QTest::newRow("200 per cent") << 3210 << 192 << 428;
  }

  void twips() {
    QFETCH(int, twips);
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    QCOMPARE(twipsToPixels(twips, dpi), pixels);
  }

  void twipsRect_data() {
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QRect>("pixels");  // at 96 dots per inch
    // 120 gives 8 and 840 gives 56; the far edges 3015 and 2895 give 201 and 193, so width 193 and
    // height 137.
    QTest::newRow("colour frame") << QRect(120, 840, 2895, 2055) << QRect(8, 56, 193, 137);
    // 8 to 22 twips: both edges round to pixel 1, so nothing is covered,
    // although 14 twips alone would round to a pixel.
    QTest::newRow("edges rounded, not lengths") << QRect(8, 8, 14, 14) << QRect(1, 1, 0, 0);
    // The right edge at 22 twips is 1.47 pixels, so 1; the bottom at 23 is 1.53, so 2.
    QTest::newRow("edges to the nearest pixel") << QRect(0, 0, 22, 23) << QRect(0, 0, 1, 2);
  }

  void twipsRect() {
    QFETCH(QRect, twips);
    QFETCH(QRect, pixels);
    QWidget widget;
    // The expected pixels assume 96 dpi in both directions.
    if (widget.logicalDpiX() != 96 || widget.logicalDpiY() != 96) QSKIP("needs 96 dpi");
    QCOMPARE(twipsToPixels(twips, widget), pixels);
    // placeInTwips must give the same geometry as twipsToPixels on the same rectangle.
    placeInTwips(&widget, twips.x(), twips.y(), twips.width(), twips.height());
    QCOMPARE(widget.geometry(), pixels);
  }

  // A list alternates descriptions and pattern lists, separated by "|"; patterns within one filter
  // are separated by ";".
  void filterLists_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QStringList>("patterns");  // per filter, joined with " "
    QTest::newRow("page") << "Web Page (*.html)|*.html" << QStringList{"Web Page (*.html)"}
                          << QStringList{"*.html"};
    QTest::newRow("playlist") << "Winamp Playlist Files (*.m3u, *.pls)|*.m3u;*.m3u8;*.pls"
                              << QStringList{"Winamp Playlist Files (*.m3u, *.pls)"}
                              << QStringList{"*.m3u *.m3u8 *.pls"};
    QTest::newRow("two filters") << "A|*.a|B|*.b;*.c" << QStringList{"A", "B"}
                                 << QStringList{"*.a", "*.b *.c"};
    // A lone description yields one filter with no patterns, joined here as an empty string; an
    // empty list yields no filter.
    QTest::newRow("description alone") << "All" << QStringList{"All"} << QStringList{""};
    QTest::newRow("empty") << "" << QStringList{} << QStringList{};
  }

  void filterLists() {
    QFETCH(QString, list);
    QFETCH(QStringList, descriptions);
    QFETCH(QStringList, patterns);
    const std::vector<FileFilter> filters = parseFilterList(list.toStdString());
    QStringList gotDescriptions;
    QStringList gotPatterns;
    for (const FileFilter& filter : filters) {
      gotDescriptions << QString::fromStdString(filter.description);
      QStringList each;
      for (const std::string& pattern : filter.patterns) each << QString::fromStdString(pattern);
      // Spaces join the patterns only so each filter compares as one string.
      gotPatterns << each.join(u' ');
    }
    QCOMPARE(gotDescriptions, descriptions);
    QCOMPARE(gotPatterns, patterns);
  }
};

QTEST_MAIN(ColorNumbersTest)
#include "ColorNumbersTest.moc"
