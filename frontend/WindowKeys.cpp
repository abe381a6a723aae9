/*
 * Makes Escape, pressed anywhere in a button's window, click that button through a shortcut the
 * window owns.
 */
#include "frontend/WindowKeys.h"

#include <QAbstractButton>
#include <QShortcut>

namespace quillora {

void pressOnEscape(QAbstractButton* button) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), button->window());
  QObject::connect(escape, &QShortcut::activated, button, &QAbstractButton::click);
}

}  // namespace quillora
