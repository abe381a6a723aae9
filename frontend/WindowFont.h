// The one font of quillora's windows and the scale they are drawn at. Their
// layouts are fixed in twips for 8-point text. At the desktop's usual sizes
// the windows keep that layout, and the font is the desktop's family at the
// largest of 8, 7.5, 7 or 6.5 points at which no caption of any of the
// windows is cut off (CaptionFit.h), else at 6 points. A user who asks for
// large text (kLargeTextPoints or more) gets the desktop's font at its own
// size, and the windows grow in proportion to it, and further in small steps
// until every caption fits. All windows share font and scale, so that they
// look alike.
#pragma once

#include <QFont>
#include <span>

class QWidget;

namespace quillora {

// Desktops set their text at 9 to 11 points; from here on the user has
// asked for large text.
inline constexpr qreal kLargeTextPoints = 12;

struct WindowFont {
  QFont font;
  int scalePercent;  // Twips.h
};

// Gives a window, built with all its controls, `chosen`'s font and scale.
void applyWindowFont(QWidget* window, const WindowFont& chosen);

// Gives every window of `windows` the font and scale described above for
// `desktopFont`, and returns them.
WindowFont fitWindowFont(const QFont& desktopFont, std::span<QWidget* const> windows);

}  // namespace quillora
