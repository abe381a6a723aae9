// The one font of quillora's windows. Their layouts are fixed in twips, so
// the font is the desktop's family at the largest of 8, 7.5, 7 or 6.5 points
// at which no caption of any of the windows is cut off (CaptionFit.h), else
// at 6 points. All windows share it, so that they look alike.
#pragma once

#include <QFont>
#include <span>

class QWidget;

namespace quillora {

// Gives every window of `windows`, built with all its controls, the font
// described above in the family of `desktopFont`, and returns it.
QFont fitWindowFont(const QFont& desktopFont, std::span<QWidget* const> windows);

}  // namespace quillora
