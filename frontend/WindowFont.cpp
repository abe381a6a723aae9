#include "frontend/WindowFont.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScreen>
#include <QStyle>

#include "frontend/AboutWindow.h"
#include "frontend/MainWindow.h"
#include "frontend/Twips.h"

namespace quillora {

namespace {

enum class Kind { Label, WrappedLabel, Button, Option, FrameTitle };

struct Place {
  const char* text;
  Kind kind;
  int width;   // twips
  int height;  // twips
};

// The tightest places of the four layouts.
constexpr Place kPlaces[] = {
    // Main window.
    {"Choose List", Kind::Button, 1095, 255},
    {"Save As", Kind::Button, 1095, 255},
    {"Highlight Text", Kind::Button, 1095, 255},
    {"Exit", Kind::Button, 495, 255},
    {"Help", Kind::Button, 495, 255},
    {"About", Kind::Button, 735, 255},
    {"Preview Colors", Kind::Button, 1695, 255},
    {"Save Settings", Kind::Button, 1695, 255},
    {"Background", Kind::Label, 975, 255},
    {"Highlight BG", Kind::Label, 975, 255},
    {"Highlight Text", Kind::Label, 975, 255},
    {"Table BG", Kind::Label, 735, 255},
    {"Text", Kind::Label, 735, 255},
    {"#DDDDDD", Kind::Label, kColorLabelWidth, 255},  // the widest colour text
    {"#BBBBBB", Kind::Label, kColorLabelWidth, 255},
    {"#000000", Kind::Label, kColorLabelWidth, 255},
    {"Version 1.1.0.1", Kind::Label, 2055, 255},
    {"Center", Kind::Option, 1095, 255},
    {"Webpage Color Settings", Kind::FrameTitle, 2895, 255},
    {"Table Alignment", Kind::FrameTitle, 1695, 255},
    // Preview window.
    {"Track", Kind::Label, 495, 255},
    {"Length", Kind::Label, 735, 255},
    {"Random Band - Track 1", Kind::Label, 1815, 255},
    {"Random Band - Track 2", Kind::Label, 1815, 255},
    {"Random Band - Track 3", Kind::Label, 1815, 255},
    {"OK", Kind::Button, 1215, 375},
    // About window.
    {"Application:", Kind::Label, 855, 255},
    {"Published:", Kind::Label, 855, 255},
    {"Web Page:", Kind::Label, 855, 255},
    {"Quillora (version 1.1.0.1)", Kind::Label, 2895, 255},
    {kAboutAuthor, Kind::Label, 2535, 255},
    {kAboutEmail, Kind::Label, 3255, 255},
    {kAboutWebPage, Kind::Label, 3015, 255},
    {kAboutUse, Kind::WrappedLabel, 3015, 615},
    {"Close", Kind::Button, 1095, 375},
    // Help window.
    {"Back", Kind::Button, 735, 375},
    {"Version", Kind::FrameTitle, 1215, 495},
    {"1.1.0.1", Kind::Label, 975, 255},
};

// How far the text's ink reaches from its start: a label has no margin, so
// what counts is where the last glyph's ink ends, not its advance.
qreal inkWidth(const QFontMetricsF& metrics, const QString& text) {
  return qMax(metrics.tightBoundingRect(text).right(), qreal(0));
}

bool fits(const QFont& font, int dpi, const QStyle& style) {
  const QFontMetricsF metrics(font);
  const qreal scale = dpi / 96.0;
  const int frame = style.pixelMetric(QStyle::PM_DefaultFrameWidth);
  for (const Place& place : kPlaces) {
    const QString text = QString::fromUtf8(place.text);
    const qreal width = twipsToPixels(place.width, dpi);
    const qreal height = twipsToPixels(place.height, dpi);
    qreal room = width;
    qreal needed = metrics.horizontalAdvance(text);
    switch (place.kind) {
      case Kind::Label:
        needed = inkWidth(metrics, text);
        break;
      case Kind::WrappedLabel: {
        const QRectF box(0, 0, width, 10000);
        if (metrics.boundingRect(box, Qt::TextWordWrap, text).height() > height) return false;
        continue;
      }
      case Kind::Button:
        room -= 2 * frame;  // the button's frame on either side
        break;
      case Kind::Option:
        room -= style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                style.pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
        break;
      case Kind::FrameTitle:
        room -= 16 * scale;  // the frame's edges and the title's margins
        break;
    }
    if (needed > room) return false;
    if (metrics.height() > height - (place.kind == Kind::Button ? 2 * frame : 0)) return false;
  }
  return true;
}

}  // namespace

QFont formFont(const QFont& desktopFont, int logicalDpi, const QStyle& style) {
  QFont font = desktopFont;
  for (qreal points : {8.0, 7.5, 7.0, 6.5}) {
    font.setPointSizeF(points);
    if (fits(font, logicalDpi, style)) return font;
  }
  font.setPointSizeF(6.0);  // still readable; the smallest we go
  return font;
}

QFont formFont() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int dpi = screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
  return formFont(QApplication::font(), dpi, *QApplication::style());
}

}  // namespace quillora
