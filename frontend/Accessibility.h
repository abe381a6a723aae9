// What assistive tools are told about quillora's own controls beyond what
// Qt tells of its widgets: a label that works as a link is a link that can
// be pressed, and a control placed out of sight to hold the focus is not
// there for them at all.
#pragma once

class QWidget;

namespace quillora {

// Installs the interfaces below for every window of the program; once, before
// the first window is shown.
void installAccessibility();

// Makes assistive tools ask again what `control` is, after it changed kind
// (a label made a link).
void describeAgain(QWidget* control);

// Leaves `control` out for assistive tools: it is reported invisible, with no
// role and no action.
void hideFromAssistiveTools(QWidget* control);

}  // namespace quillora
