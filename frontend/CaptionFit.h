// Whether a window laid out in twips shows every caption whole. The windows
// choose their font with it (WindowFont.h), and the window tests check them
// with it.
#pragma once

#include <QStringList>

class QWidget;

namespace quillora {

// A caption as it is drawn: "&&" shows one ampersand, and a single "&" marks
// the access key and takes no room.
QString withoutAccessMarks(QString caption);

// Lets `control` lie partly or wholly outside its parent on purpose, which
// clippedCaptions() otherwise counts as a fault. Its caption still counts.
void allowOutsideParent(QWidget* control);

// Leaves `control` out of clippedCaptions() altogether: for a control placed
// where it is never seen, such as a focus holder below the client area.
void leaveUnmeasured(QWidget* control);

// Every caption of `window` that does not fit the place it is shown in, and
// every named control that sticks out of its parent, one line each for a
// person to read; empty when everything fits. Captions are measured in each
// control's own font: labels by the ink of their text (or of every text a
// ColorLabel must have room for), buttons, options and frame titles by the
// room the style leaves them (a tool button that shows only its arrow or
// icon has none to measure). A ColorLabel with an elide mode shortens its
// text instead of cutting it, and is not measured.
QStringList clippedCaptions(const QWidget& window);

}  // namespace quillora
