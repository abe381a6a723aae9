/*
 * Shows a modal Qt message box for a MessageStyle and turns the button pressed into a
 * MessageResult. iconFor picks the icon, and showMessageBox sets the text, buttons, optional
 * details and width before running the box.
 */
#include "frontend/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "frontend/Text.h"

namespace quillora {

namespace {

// Critical gets the critical icon, both exclamation styles the warning icon, and both plain styles
// none.
QMessageBox::Icon iconFor(MessageStyle style) {
  switch (style) {
    case MessageStyle::Critical:
      return QMessageBox::Critical;
    case MessageStyle::Exclamation:
    case MessageStyle::YesNoExclamation:
      return QMessageBox::Warning;
    case MessageStyle::Plain:
    case MessageStyle::PlainOpenPage:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageResult showMessageBox(std::string_view text, std::string_view title, MessageStyle style,
                             std::string_view programTitle, QWidget* parent,
                             std::string_view details) {
  QString message = qText(text);
  // CR LF is replaced first, so each pair becomes one line break rather than two; lone CRs follow.
  message.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
  const bool yesNo = style == MessageStyle::YesNoExclamation;
  QMessageBox box(iconFor(style), qText(title.empty() ? programTitle : title), message,
                  yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, parent);
  box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
  if (!details.empty()) {
    box.setInformativeText(qText(details));
    // The details label is found by Qt's internal object name; if none is found, the details keep
    // the normal size.
    if (auto* under = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
      QFont smaller = under->font();
      smaller.setPointSizeF(smaller.pointSizeF() * 0.85);
      under->setFont(smaller);
    }
  }
  QPushButton* openPage = nullptr;
  if (style == MessageStyle::PlainOpenPage) {
    openPage = box.addButton(QObject::tr("&Open Page"), QMessageBox::ActionRole);
    // Escape answers OK, never Open Page.
    box.setEscapeButton(QMessageBox::Ok);
  }
  // Wide enough for its title beside the title bar's icon and buttons, which
  // a box with a short text ("Done!") would cut off.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    // A spacer row across every column forces the width; a title 60 pixels wide gives a spacer 180
    // wide.
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 120;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  const int pressed = box.exec();
  // Open Page is recognised by the clicked button, not by exec's result; any other answer that is
  // not Yes or No gives Ok.
  if (openPage != nullptr && box.clickedButton() == openPage) return MessageResult::OpenPage;
  if (pressed == QMessageBox::Yes) return MessageResult::Yes;
  if (pressed == QMessageBox::No) return MessageResult::No;
  return MessageResult::Ok;
}

}  // namespace quillora
