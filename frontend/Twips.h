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

// How a control of a window that may be resized (setResizableClientSizeInTwips)
// follows the window's edges when the window is larger or smaller than laid
// out; flags that may be combined.
enum EdgeFollowing {
  kFollowRight = 1,   // moves with the right edge
  kFollowBottom = 2,  // moves with the bottom edge
  kStretchWidth = 4,  // its right edge moves with the window's
  kStretchHeight = 8  // its bottom edge moves with the window's
};
void followEdges(QWidget* widget, int edges);

// Leaves room of `twips` between a label's edge and its text, on the side
// the text stands at, as a table cell has.
void indentInTwips(QWidget* widget, int twips);

// Fixes a window's client area at width and height in twips.
void setClientSizeInTwips(QWidget* window, int width, int height);

// Gives a window a client area of width and height in twips that the user
// may resize, down to minWidth and minHeight. It starts at that size, or
// smaller where the screen has less room, so its edges and buttons are never
// off the screen; the window places its controls on each resize.
void setResizableClientSizeInTwips(QWidget* window, int width, int height, int minWidth,
                                   int minHeight);

// Draws `window` and every control placed in it at `scalePercent`.
void setTwipsScale(QWidget* window, int scalePercent);

// Places every control of `window` again where its twips and edges say, at
// the window's scale, leaving the window's size as it is.
void placeAgainInTwips(QWidget* window);

}  // namespace quillora
