// Window layouts are given in twips: 1440 to the inch, so 15 twips make one
// pixel at 96 dots per inch. Lengths scale with the logical DPI of the screen
// and with the window's own scale, which grows a window in proportion to a
// large desktop font (WindowFont.h). Every control placed here keeps its
// twips, so that a new scale places it again.
#pragma once

class QRect;
class QWidget;

namespace quillora {

// The scale of a window drawn as laid out, in percent.
inline constexpr int kNaturalScale = 100;

// Pixels for a position or length in twips at `dpi` logical dots per inch
// and `scalePercent`.
int twipsToPixels(int twips, int dpi, int scalePercent = kNaturalScale);

// The scale of the window that `widget` lies in.
int twipsScale(const QWidget& widget);

// The pixels that `twips` (left, top, width and height in twips) cover at
// the logical DPI and the scale of `widget`'s window. Edges are rounded, not
// lengths, so neighbouring controls keep their gaps.
QRect twipsToPixels(const QRect& twips, const QWidget& widget);

// Places `widget` at left, top, width and height in twips within its
// parent's client area (twipsToPixels).
void placeInTwips(QWidget* widget, int left, int top, int width, int height);

// Leaves room of `twips` between a label's edge and its text, on the side
// the text stands at, as a table cell has.
void indentInTwips(QWidget* widget, int twips);

// Fixes a window's client area at width and height in twips.
void setClientSizeInTwips(QWidget* window, int width, int height);

// Draws `window` and every control placed in it at `scalePercent`.
void setTwipsScale(QWidget* window, int scalePercent);

}  // namespace quillora
