// Quillora's message box, shown by quillora and, through its desktop module
// (fastcompile/DesktopBoxesModule.cpp), by brisko: Qt's message box with the
// icon and buttons of each MessageStyle.
#pragma once

#include <string_view>

#include "platform/MessageBoxes.h"

class QWidget;

namespace quillora {

// Shows a modal box over `parent` (nullptr: a window of its own) and waits
// until it is closed. An empty `title` shows `programTitle`; CR LF, CR and LF
// in `text` each end a line; PlainOpenPage adds an "Open Page" button
// beside OK. Enter presses Yes or OK, and the box is wide
// enough for its whole title beside the title bar's buttons, even when the
// text is short.
// `details`, when given, stand under the text in smaller type.
MessageResult showMessageBox(std::string_view text, std::string_view title, MessageStyle style,
                             std::string_view programTitle, QWidget* parent,
                             std::string_view details = {});

}  // namespace quillora
