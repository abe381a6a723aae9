// Keys that a window of quillora answers as a whole, whichever of its
// controls has the focus.
#pragma once

class QAbstractButton;

namespace quillora {

// Escape presses `button` (the button that closes its window), so the
// window goes as that button makes it go.
void pressOnEscape(QAbstractButton* button);

}  // namespace quillora
