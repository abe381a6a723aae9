// The one font of quillora's windows and the scale they are drawn at. Their
// layouts are fixed in twips for 8-point text. The windows take the desktop's
// font at its own size, whatever it is, and grow in proportion to it from 8
// points on (a 10-point font draws them at 125 %), continuously, and further
// in small steps until every caption fits (CaptionFit.h). A font smaller than
// 8 points keeps the layout's own size. All windows share font and scale, so
// that they look alike.
#pragma once

#include <QFont>
#include <span>

class QWidget;

namespace quillora {

// The text size the layouts were made for.
inline constexpr qreal kLayoutPoints = 8;
// Percent added to the smallest scale at which every caption fits: a control
// placed elsewhere (the preview's table moves with its alignment) may come
// out a pixel narrower, since edges are rounded, not lengths.
inline constexpr int kScaleSlack = 2;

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
