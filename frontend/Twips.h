// Window layouts are given in twips: 1440 to the inch, so 15 twips make one
// pixel at 96 dots per inch. Lengths scale with the logical DPI of the screen.
#pragma once

class QRect;
class QWidget;

namespace quillora {

// Pixels for a position or length in twips at `dpi` logical dots per inch.
int twipsToPixels(int twips, int dpi);

// The pixels that `twips` (left, top, width and height in twips) cover at
// the logical DPI of `widget`. Edges are rounded, not lengths, so
// neighbouring controls keep their gaps.
QRect twipsToPixels(const QRect& twips, const QWidget& widget);

// Places `widget` at left, top, width and height in twips within its
// parent's client area (twipsToPixels).
void placeInTwips(QWidget* widget, int left, int top, int width, int height);

// Fixes a window's client area at width and height in twips.
void setClientSizeInTwips(QWidget* window, int width, int height);

}  // namespace quillora
