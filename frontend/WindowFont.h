// The font of quillora's windows. The layouts are fixed in twips, so the
// font is the desktop's family at the largest of 8, 7.5, 7, 6.5 or 6 points
// at which every fixed caption fits its place.
#pragma once

#include <QFont>

class QStyle;

namespace quillora {

QFont formFont(const QFont& desktopFont, int logicalDpi, const QStyle& style);

// formFont() for the application's font, screen and style.
QFont formFont();

}  // namespace quillora
