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

const QString kLong = QStringLiteral("A caption far too long for a small place");

// A window with one label showing kLong, just wide enough for it at
// `points` of `font`'s family; 0 makes it too narrow at any size.
std::unique_ptr<QWidget> windowFittingUpTo(qreal points, QFont font) {
  auto window = std::make_unique<QWidget>();
  window->resize(400, 60);
  auto* label = new ColorLabel(window.get());
  label->setObjectName(QStringLiteral("label"));
  label->setText(kLong);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  int width = 10;
  if (points > 0) {
    font.setPointSizeF(points);
    width = QFontMetrics(font, window.get()).tightBoundingRect(kLong).right() + 1;
  }
  label->setGeometry(0, 0, width, 40);
  return window;
}

}  // namespace

class CaptionFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { useQuilloraStyle(); }

  void clippedCaptions_data() {
    QTest::addColumn<QString>("kind");  // label, wrapped, elided, button, radio, frame
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");          // in pixels, within a 300 x 120 window
    QTest::addColumn<QStringList>("roomFor");  // a label's further texts
    QTest::addColumn<QString>("mark");         // outside, unmeasured or none
    QTest::addColumn<QStringList>("problems");
    const QRect wide(10, 10, 280, 40);
    const QRect narrow(10, 10, 45, 40);
    QTest::newRow("label fits") << "label"
                                << "Text" << wide << QStringList{} << "" << QStringList{};
    QTest::newRow("label too narrow") << "label" << kLong << narrow << QStringList{} << ""
                                      << QStringList{"control is cut off: " + kLong};
    QTest::newRow("label too low") << "label"
                                   << "Text" << QRect(10, 10, 280, 4) << QStringList{} << ""
                                   << QStringList{"control is cut off: Text"};
    QTest::newRow("room for a later text") << "label"
                                           << "Text" << narrow << QStringList{"#FF", kLong} << ""
                                           << QStringList{"control is cut off: " + kLong};
    QTest::newRow("room for a later text in an empty label")
        << "label" << QString() << narrow << QStringList{kLong} << ""
        << QStringList{"control is cut off: " + kLong};
    QTest::newRow("elided label is shortened, not cut")
        << "elided" << kLong << narrow << QStringList{kLong} << "" << QStringList{};
    QTest::newRow("wrapped text fits in lines")
        << "wrapped" << kLong << QRect(10, 10, 150, 100) << QStringList{} << "" << QStringList{};
    QTest::newRow("wrapped text needs more lines")
        << "wrapped" << kLong << QRect(10, 10, 150, 12) << QStringList{} << ""
        << QStringList{"control (wrapped) is cut off: " + kLong};
    QTest::newRow("button fits") << "button"
                                 << "&Save" << wide << QStringList{} << "" << QStringList{};
    QTest::newRow("button too narrow") << "button" << kLong << narrow << QStringList{} << ""
                                       << QStringList{"control is cut off: " + kLong};
    QTest::newRow("option too narrow")
        << "radio" << kLong << QRect(10, 10, 120, 40) << QStringList{} << ""
        << QStringList{"control is cut off: " + kLong};
    QTest::newRow("frame title fits")
        << "frame"
        << "Colours" << QRect(10, 10, 280, 100) << QStringList{} << "" << QStringList{};
    QTest::newRow("frame title too long")
        << "frame" << kLong << QRect(10, 10, 60, 100) << QStringList{} << ""
        << QStringList{"control title is cut off: " + kLong};
    QTest::newRow("sticks out") << "label"
                                << "Text" << QRect(250, 10, 100, 40) << QStringList{} << ""
                                << QStringList{"control sticks out of its parent"};
    QTest::newRow("outside on purpose")
        << "label"
        << "Text" << QRect(250, 200, 100, 40) << QStringList{} << "outside" << QStringList{};
    QTest::newRow("outside on purpose, caption still measured")
        << "label" << kLong << QRect(250, 200, 30, 40) << QStringList{} << "outside"
        << QStringList{"control is cut off: " + kLong};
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
      label->setRoomFor(roomFor);
      control = label;
    }
    control->setObjectName(QStringLiteral("control"));
    control->setGeometry(place);
    if (mark == QLatin1String("outside")) allowOutsideParent(control);
    if (mark == QLatin1String("unmeasured")) leaveUnmeasured(control);
    QCOMPARE(quillora::clippedCaptions(window), problems);
  }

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
    QTest::addColumn<QRect>("inside");  // in the frame; fractions of its contents area
    QTest::addColumn<QRect>("beside");  // in the window; empty for none
    QTest::addColumn<QStringList>("problems");
    const QStringList touches{"inside touches the border or title of frame"};
    QTest::newRow("clear of both") << QRect(0, 0, 0, 0) << QRect() << QStringList{};
    QTest::newRow("on the title") << QRect(0, -4, 0, 0) << QRect() << touches;
    QTest::newRow("on the left border") << QRect(-2, 0, 0, 0) << QRect() << touches;
    QTest::newRow("on the right border") << QRect(0, 0, 1, 0) << QRect() << touches;
    QTest::newRow("on the bottom border") << QRect(0, 0, 0, 1) << QRect() << touches;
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
    control->setGeometry(area.adjusted(inside.x(), inside.y(), inside.width(), inside.height()));
    if (!beside.isNull()) {
      auto* other = new QWidget(&window);
      other->setObjectName(QStringLiteral("beside"));
      other->setGeometry(beside);
    }
    QCOMPARE(quillora::clippedCaptions(window), problems);
    QVERIFY(area.top() > frame->titleArea().bottom());
  }

  void windowFont_data() {
    QTest::addColumn<QList<qreal>>("fitsUpTo");  // points, per window
    QTest::addColumn<qreal>("chosen");
    QTest::newRow("room at the largest size") << QList<qreal>{8} << 8.0;
    QTest::newRow("a smaller size") << QList<qreal>{7.5} << 7.5;
    QTest::newRow("a smaller size still") << QList<qreal>{7} << 7.0;
    QTest::newRow("fits at no size: the smallest we go") << QList<qreal>{0} << 6.0;
    QTest::newRow("one font for all: the window with the least room decides")
        << QList<qreal>{8, 7, 7.5} << 7.0;
  }

  void windowFont() {
    QFETCH(QList<qreal>, fitsUpTo);
    QFETCH(qreal, chosen);
    const QFont desktop = QApplication::font();
    std::vector<std::unique_ptr<QWidget>> windows;
    for (qreal points : fitsUpTo) windows.push_back(windowFittingUpTo(points, desktop));
    // Each label must be too narrow at the next size tried, or the case
    // proves nothing (at 96 dpi, 6.5 and 7 points are both 9 pixels).
    for (qreal points : fitsUpTo) {
      if (points <= 0 || points >= 8) continue;
      QFont next = desktop;
      next.setPointSizeF(points + 0.5);
      const int width = windowFittingUpTo(points, desktop)->findChild<QLabel*>()->width();
      if (QFontMetrics(next).tightBoundingRect(kLong).right() + 1 <= width) {
        QSKIP("the desktop font has the same width at the next size");
      }
    }

    std::vector<QWidget*> measured;
    for (const auto& window : windows) measured.push_back(window.get());
    const WindowFont fitted = fitWindowFont(desktop, measured);
    const QFont& font = fitted.font;
    QCOMPARE(font.pointSizeF(), chosen);
    QCOMPARE(fitted.scalePercent, kNaturalScale);
    QCOMPARE(font.family(), desktop.family());
    for (const auto& window : windows) {
      QCOMPARE(window->font(), font);
      if (fitsUpTo.front() > 0) QCOMPARE(quillora::clippedCaptions(*window), QStringList());
    }
  }

  // Windows laid out in twips with one label of kLong, `room` times as wide
  // as the text needs at 8 points.
  void largeTextGrowsTheWindows_data() {
    QTest::addColumn<qreal>("desktopPoints");
    QTest::addColumn<qreal>("room");
    QTest::addColumn<qreal>("points");    // chosen
    QTest::addColumn<int>("leastScale");  // the chosen scale is at least this
    QTest::newRow("usual size: the layout as made") << 11.0 << 1.3 << 8.0 << 100;
    QTest::newRow("12 points, room to spare: in proportion") << 12.0 << 1.3 << 12.0 << 150;
    QTest::newRow("16 points, room to spare: in proportion") << 16.0 << 1.3 << 16.0 << 200;
    QTest::newRow("16 points, tight: grows further") << 16.0 << 0.7 << 16.0 << 260;
  }

  void largeTextGrowsTheWindows() {
    QFETCH(qreal, desktopPoints);
    QFETCH(qreal, room);
    QFETCH(qreal, points);
    QFETCH(int, leastScale);
    QFont desktop = QApplication::font();
    QFont layoutFont = desktop;
    layoutFont.setPointSizeF(8);
    QWidget window;
    setClientSizeInTwips(&window, 9000, 1000);
    auto* label = new ColorLabel(&window);
    label->setObjectName(QStringLiteral("label"));
    label->setText(kLong);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int needed = QFontMetrics(layoutFont, &window).tightBoundingRect(kLong).right() + 1;
    const int widthTwips = static_cast<int>(needed * room * 1440 / window.logicalDpiX());
    placeInTwips(label, 100, 100, widthTwips, 600);

    desktop.setPointSizeF(desktopPoints);
    QWidget* const windows[] = {&window};
    const WindowFont fitted = fitWindowFont(desktop, windows);
    QCOMPARE(fitted.font.pointSizeF(), points);
    QVERIFY2(fitted.scalePercent >= leastScale, qPrintable(QString::number(fitted.scalePercent)));
    QCOMPARE(twipsScale(*label), fitted.scalePercent);
    QCOMPARE(label->geometry(), twipsToPixels(QRect(100, 100, widthTwips, 600), *label));
    QCOMPARE(window.width(), twipsToPixels(9000, window.logicalDpiX(), fitted.scalePercent));
    QCOMPARE(quillora::clippedCaptions(window), QStringList());
    // The smallest scale that fits: one step less cuts the text off.
    if (fitted.scalePercent > leastScale) {
      setTwipsScale(&window, fitted.scalePercent - 5);
      QVERIFY(!quillora::clippedCaptions(window).isEmpty());
    }
  }
};

QTEST_MAIN(CaptionFitTest)
#include "CaptionFitTest.moc"
