// The measurement that decides whether a window shows its captions whole,
// and the windows' font chosen with it, on small windows made for each case.
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "frontend/CaptionFit.h"
#include "frontend/ColorLabel.h"
#include "frontend/Frame.h"
#include "frontend/Twips.h"
#include "frontend/WindowFont.h"

using namespace quillora;
using namespace quillora::testing;

namespace {

// Too long for the narrow places below, yet it fits a 280-pixel place or a few lines of a 150 by
// 100 wrapped label.
const QString kLong = QStringLiteral("A caption far too long for a small place");

}  // namespace

class CaptionFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { useQuilloraStyle(); }

  // Each row builds one control of `kind` at `place` in a 300 by 120 window and lists the exact
  // problem texts expected back; an empty list means the caption counts as whole.
  void clippedCaptions_data() {
    QTest::addColumn<QString>("kind");  // label, wrapped, elided, button, radio, frame
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");          // in pixels, within a 300 x 120 window
    QTest::addColumn<QStringList>("roomFor");  // a label's further texts
    QTest::addColumn<QString>("mark");         // outside, unmeasured or none
    QTest::addColumn<QStringList>("problems");
    // wide leaves 280 pixels, enough for short captions; narrow leaves 45, too few for kLong.
    const QRect wide(10, 10, 280, 40);
    const QRect narrow(10, 10, 45, 40);
    QTest::newRow("label fits") << "label"
                                << "Text" << wide << QStringList{} << "" << QStringList{};
    QTest::newRow("label too narrow") << "label" << kLong << narrow << QStringList{} << ""
                                      << QStringList{"control is cut off: " + kLong};
    // A height of 4 pixels cannot hold a line of text, so even a short caption counts as cut off.
    QTest::newRow("label too low") << "label"
                                   << "Text" << QRect(10, 10, 280, 4) << QStringList{} << ""
                                   << QStringList{"control is cut off: Text"};
    // The label's own text fits, but every text given to setRoomFor is measured too: "#FF" fits in
    // 45 pixels, kLong does not, and only the failing text is named.
    QTest::newRow("room for a later text") << "label"
                                           << "Text" << narrow << QStringList{"#FF", kLong} << ""
                                           << QStringList{"control is cut off: " + kLong};
    // An empty label is still measured for the texts it keeps room for.
    QTest::newRow("room for a later text in an empty label")
        << "label" << QString() << narrow << QStringList{kLong} << ""
        << QStringList{"control is cut off: " + kLong};
    // With an elide mode the label shortens its text itself, so neither its text nor its further
    // texts count as cut off.
    QTest::newRow("elided label is shortened, not cut")
        << "elided" << kLong << narrow << QStringList{kLong} << "" << QStringList{};
    QTest::newRow("wrapped text fits in lines")
        << "wrapped" << kLong << QRect(10, 10, 150, 100) << QStringList{} << "" << QStringList{};
    // Twelve pixels hold one line, but kLong needs several at 150 pixels, and the problem is
    // marked "(wrapped)".
    QTest::newRow("wrapped text needs more lines")
        << "wrapped" << kLong << QRect(10, 10, 150, 12) << QStringList{} << ""
        << QStringList{"control (wrapped) is cut off: " + kLong};
    QTest::newRow("button fits") << "button"
                                 << "&Save" << wide << QStringList{} << "" << QStringList{};
    QTest::newRow("button too narrow") << "button" << kLong << narrow << QStringList{} << ""
                                       << QStringList{"control is cut off: " + kLong};
    // The option's mark and its spacing take part of its 120 pixels, so the text has less room
    // than the control's width.
    QTest::newRow("option too narrow")
        << "radio" << kLong << QRect(10, 10, 120, 40) << QStringList{} << ""
        << QStringList{"control is cut off: " + kLong};
    QTest::newRow("frame title fits")
        << "frame"
        << "Colours" << QRect(10, 10, 280, 100) << QStringList{} << "" << QStringList{};
    // For a group box the title is measured, and the problem says "title".
    QTest::newRow("frame title too long")
        << "frame" << kLong << QRect(10, 10, 60, 100) << QStringList{} << ""
        << QStringList{"control title is cut off: " + kLong};
    // The rectangle runs to x = 350, past the window's 300 pixels, while its short caption fits.
    QTest::newRow("sticks out") << "label"
                                << "Text" << QRect(250, 10, 100, 40) << QStringList{} << ""
                                << QStringList{"control sticks out of its parent"};
    // allowOutsideParent excuses a control placed beyond the window, here at y = 200 of 120.
    QTest::newRow("outside on purpose")
        << "label"
        << "Text" << QRect(250, 200, 100, 40) << QStringList{} << "outside" << QStringList{};
    // The mark excuses only the position: a 30-pixel width still cuts kLong off.
    QTest::newRow("outside on purpose, caption still measured")
        << "label" << kLong << QRect(250, 200, 30, 40) << QStringList{} << "outside"
        << QStringList{"control is cut off: " + kLong};
    // leaveUnmeasured skips the control wholly, so neither its place nor its caption is reported.
    QTest::newRow("never seen, not measured") << "label" << kLong << QRect(250, 200, 30, 40)
                                              << QStringList{} << "unmeasured" << QStringList{};
  }

  void clippedCaptions() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(QStringList, roomFor);
    QFETCH(QString, mark);
    QFETCH(QStringList, problems);
    QWidget window;
    window.resize(300, 120);
    // Every kind other than button, radio and frame is a ColorLabel; wrapped and elided differ
    // only in word wrap and elide mode.
    QWidget* control = nullptr;
    if (kind == QLatin1String("button")) {
      control = new QPushButton(text, &window);
    } else if (kind == QLatin1String("radio")) {
      control = new QRadioButton(text, &window);
    } else if (kind == QLatin1String("frame")) {
      control = new QGroupBox(text, &window);
    } else {
      auto* label = new ColorLabel(&window);
      label->setText(text);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setWordWrap(kind == QLatin1String("wrapped"));
      if (kind == QLatin1String("elided")) label->setElideMode(Qt::ElideMiddle);
      // Called for every label row, with an empty list where the row gives no further texts.
      label->setRoomFor(roomFor);
      control = label;
    }
    // Problem texts begin with the object name, so every row's control is called "control".
    control->setObjectName(QStringLiteral("control"));
    control->setGeometry(place);
    if (mark == QLatin1String("outside")) allowOutsideParent(control);
    if (mark == QLatin1String("unmeasured")) leaveUnmeasured(control);
    // The whole list is compared, so any extra problem fails a row.
    QCOMPARE(quillora::clippedCaptions(window), problems);
  }

  // A QGroupBox titled Colours at 10, 10, 280 by 100; a child at top 0 lies over the title, at 40
  // below it.
  void frameContentsBelowTheTitle_data() {
    QTest::addColumn<int>("top");  // of the control inside, in pixels
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("below") << 40 << QStringList{};
    QTest::newRow("over the title") << 0 << QStringList{"inside overlaps the title of frame"};
  }

  void frameContentsBelowTheTitle() {
    QFETCH(int, top);
    QFETCH(QStringList, problems);
    QWidget window;
    window.resize(300, 120);
    auto* frame = new QGroupBox(QStringLiteral("Colours"), &window);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(10, 10, 280, 100);
    auto* inside = new QWidget(frame);
    inside->setObjectName(QStringLiteral("inside"));
    inside->setGeometry(10, top, 100, 20);
    QCOMPARE(quillora::clippedCaptions(window), problems);
  }

  // A Frame (the windows' own): controls inside keep clear of its border and
  // title, and controls beside it stay out of it.
  void frameKeepsClear_data() {
    // The four fields serve as the four deltas of QRect::adjusted on the contents area: x and y
    // move its left and top edges, width and height its right and bottom edges.
    QTest::addColumn<QRect>("inside");  // in the frame; fractions of its contents area
    QTest::addColumn<QRect>("beside");  // in the window; empty for none
    QTest::addColumn<QStringList>("problems");
    const QStringList touches{"inside touches the border or title of frame"};
    // QRect(0, 0, 0, 0) leaves the contents area as it is; QRect() as `beside` is null and adds no
    // control.
    QTest::newRow("clear of both") << QRect(0, 0, 0, 0) << QRect() << QStringList{};
    // Moving the top up 4 pixels reaches the title; a single pixel out reaches the left, right or
    // bottom border.
    QTest::newRow("on the title") << QRect(0, -4, 0, 0) << QRect() << touches;
    QTest::newRow("on the left border") << QRect(-2, 0, 0, 0) << QRect() << touches;
    QTest::newRow("on the right border") << QRect(0, 0, 1, 0) << QRect() << touches;
    QTest::newRow("on the bottom border") << QRect(0, 0, 0, 1) << QRect() << touches;
    // The frame spans 20 to 279 across and 20 to 139 down, so a control at 5 to 34 across and 15
    // to 24 down reaches into its top-left corner from outside.
    QTest::newRow("a control beside it reaches in")
        << QRect(0, 0, 0, 0) << QRect(5, 15, 30, 10) << QStringList{"beside overlaps frame"};
  }

  void frameKeepsClear() {
    QFETCH(QRect, inside);
    QFETCH(QRect, beside);
    QFETCH(QStringList, problems);
    QWidget window;
    window.resize(300, 160);
    auto* frame = new Frame(QStringLiteral("Colours"), &window);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(20, 20, 260, 120);
    const QRect area = frame->contentsArea();
    // The whole contents area, moved or grown by the case's pixels.
    auto* control = new QWidget(frame);
    control->setObjectName(QStringLiteral("inside"));
    // contentsArea is in the frame's coordinates, the same as its child's, so the adjusted area
    // serves as the child's geometry.
    control->setGeometry(area.adjusted(inside.x(), inside.y(), inside.width(), inside.height()));
    if (!beside.isNull()) {
      auto* other = new QWidget(&window);
      other->setObjectName(QStringLiteral("beside"));
      other->setGeometry(beside);
    }
    QCOMPARE(quillora::clippedCaptions(window), problems);
    // Whatever the case, the contents area starts below the title area.
    QVERIFY(area.top() > frame->titleArea().bottom());
  }

  // Windows laid out in twips with one label of kLong, `room` times as wide
  // as the text needs at 8 points. They take the desktop's font at its own
  // size and grow in proportion from 8 points on, without a jump anywhere.
  void windowsGrowWithTheDesktopFont_data() {
    QTest::addColumn<qreal>("desktopPoints");
    QTest::addColumn<qreal>("room");
    QTest::addColumn<int>("leastScale");  // the chosen scale lies between these
    QTest::addColumn<int>("mostScale");
    // 6 points is below kLayoutPoints, so the scale stays at 100 while the font keeps its 6
    // points.
    QTest::newRow("6 points: the layout's own size") << 6.0 << 1.3 << 100 << 100;
    // The proportional scale is points / 8 * 100, rounded: 9 gives 112.5, so 113; 11 gives 137.5,
    // so 138; 11.9 gives 148.75, so 149.
    QTest::newRow("9 points") << 9.0 << 1.3 << 113 << 113;
    QTest::newRow("KDE's 10 points") << 10.0 << 1.3 << 125 << 125;
    QTest::newRow("GNOME's 11 points") << 11.0 << 1.3 << 138 << 138;
    QTest::newRow("11.9 points") << 11.9 << 1.3 << 149 << 149;
    // 12 points gives exactly 150, one step above 11.9's 149: the scale follows the size without a
    // jump.
    QTest::newRow("12 points: no jump from 11.9") << 12.0 << 1.3 << 150 << 150;
    QTest::newRow("16 points") << 16.0 << 1.3 << 200 << 200;
    // Room 0.7 makes the label narrower than its text even at 8 points; text and layout double
    // together at 16 points, so about 200 / 0.7, roughly 286 percent, is needed.
    QTest::newRow("16 points, tight: grows further") << 16.0 << 0.7 << 260 << 400;
  }

  void windowsGrowWithTheDesktopFont() {
    QFETCH(qreal, desktopPoints);
    QFETCH(qreal, room);
    QFETCH(int, leastScale);
    QFETCH(int, mostScale);
    QFont desktop = QApplication::font();
    QFont layoutFont = desktop;
    layoutFont.setPointSizeF(kLayoutPoints);
    QWidget window;
    // The window's client area is given in twips too, so the window grows with the chosen scale.
    setClientSizeInTwips(&window, 9000, 1000);
    auto* label = new ColorLabel(&window);
    label->setObjectName(QStringLiteral("label"));
    label->setText(kLong);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The pixels kLong's ink covers at 8 points: the right edge of its tight bounding rectangle,
    // plus one.
    const int needed = QFontMetrics(layoutFont, &window).tightBoundingRect(kLong).right() + 1;
    // Pixels to twips at 1440 per inch: 200 pixels needed at 96 dpi with room 1.3 gives 200 × 1.3
    // × 15 = 3900 twips.
    const int widthTwips = static_cast<int>(needed * room * 1440 / window.logicalDpiX());
    placeInTwips(label, 100, 100, widthTwips, 600);

    desktop.setPointSizeF(desktopPoints);
    QWidget* const windows[] = {&window};
    // fitWindowFont also applies its result, so the window's font, scale and geometry are checked
    // after this call.
    const WindowFont fitted = fitWindowFont(desktop, windows);
    QCOMPARE(fitted.font.pointSizeF(), desktopPoints);  // never shrunk
    QCOMPARE(fitted.font.family(), desktop.family());
    QCOMPARE(window.font(), fitted.font);
    QVERIFY2(fitted.scalePercent >= leastScale && fitted.scalePercent <= mostScale,
             qPrintable(QString::number(fitted.scalePercent)));
    QCOMPARE(twipsScale(*label), fitted.scalePercent);
    // The label's pixels follow from its twips at the chosen scale.
    QCOMPARE(label->geometry(), twipsToPixels(QRect(100, 100, widthTwips, 600), *label));
    QCOMPARE(window.width(), twipsToPixels(9000, window.logicalDpiX(), fitted.scalePercent));
    QCOMPARE(quillora::clippedCaptions(window), QStringList());
    // The smallest scale that fits, and a little room: a step less than
    // that cuts the text off.
    if (fitted.scalePercent > leastScale) {
      // Only the tight row can end above its least scale; there, one percent below the fitted
      // scale less the slack must cut kLong off, which shows the fitted scale was the smallest.
      setTwipsScale(&window, fitted.scalePercent - kScaleSlack - 1);
      QVERIFY(!quillora::clippedCaptions(window).isEmpty());
    }
  }
};

QTEST_MAIN(CaptionFitTest)
#include "CaptionFitTest.moc"
