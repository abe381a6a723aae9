/*
 * Builds the about window's rows of labels and its close button in twips, links the e-mail and
 * web-page labels to the desktop, and makes the close button hide the window; the constructor does
 * all of it through createControls().
 */
#include "frontend/AboutWindow.h"

#include <QPushButton>
#include <string>

#include "Version.h"
#include "frontend/CaptionFit.h"
#include "frontend/ColorLabel.h"
#include "frontend/Text.h"
#include "frontend/Twips.h"
#include "frontend/WindowKeys.h"
#include "platform/Desktop.h"

namespace quillora {

AboutWindow::AboutWindow(Desktop& desktop, QWidget* parent) : QWidget(parent), desktop_(desktop) {
  createControls();
}

// The caption goes at x 120 with width 930, so it ends at 1050, and the value starts at 1080 on
// the same top, leaving a 30-twip gap; both are 255 twips high unless valueHeight says otherwise.
// The value label is returned so the caller can make it a link or wrap it.
ColorLabel* AboutWindow::addRow(const char* captionName, const QString& caption,
                                const char* valueName, const QString& value, int top,
                                int valueWidth, int valueHeight) {
  auto* captionLabel = new ColorLabel(this);
  captionLabel->setObjectName(QLatin1String(captionName));
  captionLabel->setText(caption);
  captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  placeInTwips(captionLabel, 120, top, 930, 255);
  auto* valueLabel = new ColorLabel(this);
  valueLabel->setObjectName(QLatin1String(valueName));
  valueLabel->setText(value);
  valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  placeInTwips(valueLabel, 1080, top, valueWidth, valueHeight);
  return valueLabel;
}

void AboutWindow::createControls() {
  setObjectName(QStringLiteral("formAbout"));
  setAttribute(Qt::WA_DeleteOnClose);  // the close box discards the window
  setWindowTitle(tr("About Quillora"));
  setClientSizeInTwips(this, 4215, 3840);

  // The rows step down by 480 twips (120, 600, 1080, 1560, 2040, 2520), so each 255-twip row
  // leaves 225 twips before the next one.
  addRow("Label2", tr("Application:"), "Label1",
         QStringLiteral("Quillora (version %1)").arg(qText(kVersion)), 120, 2895);
  addRow("Label11", tr("Published:"), "Label12", QString::fromUtf8(kAboutPublished), 600, 1935);
  addRow("Label3", tr("Author:"), "Label4", QString::fromUtf8(kAboutAuthor), 1080, 2535);
  emailLabel_ =
      addRow("Label5", tr("E-Mail:"), "Label6", QString::fromUtf8(kAboutEmail), 1560, 3255);
  // As in the classic layout, wider than the window; the address is short.
  allowOutsideParent(emailLabel_);
  webPageLabel_ =
      addRow("Label7", tr("Web Page:"), "Label8", QString::fromUtf8(kAboutWebPage), 2040, 3015);
  // The last row is 615 twips high so the wrapped sentence fits; 2520 + 615 = 3135 ends above the
  // close button's top at 3360.
  ColorLabel* use = addRow("Label9", tr("Use:"), "Label10", tr(kAboutUse), 2520, 3015, 615);
  use->setWordWrap(true);
  // makeLink() also has assistive tools describe each label again, now as a link, before the
  // descriptions below are set.
  emailLabel_->makeLink();
  webPageLabel_->makeLink();
  emailLabel_->setAccessibleDescription(tr("Opens your mail program"));
  webPageLabel_->setAccessibleDescription(tr("Opens the web page in your browser"));

  // The button spans x 3000 to 4095 and y 3360 to 3735, inside the 4215 by 3840 client area.
  closeButton_ = new QPushButton(tr("&Close"), this);
  closeButton_->setObjectName(QStringLiteral("Command1"));
  closeButton_->setAutoDefault(true);  // Return and keypad Enter press it
  placeInTwips(closeButton_, 3000, 3360, 1095, 375);

  // The handlers use the constants, not the labels' captions.
  connect(emailLabel_, &ColorLabel::clicked, this,
          [this] { desktop_.openUrl(std::string("mailto:") + kAboutEmail); });
  connect(webPageLabel_, &ColorLabel::clicked, this, [this] { desktop_.openUrl(kAboutWebPage); });
  // Hiding does not close the window, so WA_DeleteOnClose discards it only when the close box is
  // used.
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::hide);
  pressOnEscape(closeButton_);
  // Tab goes from the e-mail link to the web-page link to the close button.
  QWidget::setTabOrder(emailLabel_, webPageLabel_);
  QWidget::setTabOrder(webPageLabel_, closeButton_);
  // Return closes the window at once; Tab goes on to the links.
  closeButton_->setFocus();
}

}  // namespace quillora
