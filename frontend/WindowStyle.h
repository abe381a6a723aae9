// The style of quillora's windows: Fusion, which draws its controls in small
// fixed places the same way on every desktop, with check and radio marks
// that grow with the window's scale (Twips.h), as its text does.
#pragma once

class QStyle;

namespace quillora {

// A new style for QApplication::setStyle, which takes it over.
QStyle* makeWindowStyle();

}  // namespace quillora
