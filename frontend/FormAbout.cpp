/*
 * Builds the about window: six pairs of caption and value labels in rows 480 twips apart, with the
 * value texts taken from the kAbout constants. The e-mail and web page values are drawn in blue
 * and open through the platform when clicked. Close only hides the window, so the main window can
 * show it again.
 */
#include "frontend/FormAbout.h"

#include <QPushButton>
#include <string>

#include "frontend/ColorLabel.h"
#include "frontend/FormFont.h"
#include "frontend/Twips.h"
#include "platform/DesktopPlatform.h"

namespace quillora {

namespace {
// As a colour number (red + 256 x green + 65536 x blue) this is 16711680.
constexpr std::int32_t kPureBlue = 255 * 65536;  // red 0, green 0, blue 255
}

FormAbout::FormAbout(DesktopPlatform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform) {
  createControls();
}

// The caption sits at 120 twips and the value at 1080 on the same top. The value label is returned
// so the caller can style it or connect it.
ColorLabel* FormAbout::addRow(const char* captionName, const QString& caption,
                              const char* valueName, const QString& value, int top, int valueWidth,
                              int valueHeight) {
  auto* captionLabel = new ColorLabel(this);
  captionLabel->setObjectName(QLatin1String(captionName));
  captionLabel->setText(caption);
  captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  placeInTwips(captionLabel, 120, top, 855, 255);
  auto* valueLabel = new ColorLabel(this);
  valueLabel->setObjectName(QLatin1String(valueName));
  valueLabel->setText(value);
  valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  placeInTwips(valueLabel, 1080, top, valueWidth, valueHeight);
  return valueLabel;
}

void FormAbout::createControls() {
  setObjectName(QStringLiteral("formAbout"));
  setAttribute(Qt::WA_DeleteOnClose);  // the close box discards the window
  setWindowTitle(tr("About Quillora"));
  setFont(formFont());
  setClientSizeInTwips(this, 4215, 3840);

  addRow("Label2", tr("Application:"), "Label1", QString::fromUtf8(kAboutApplication), 120, 2895);
  addRow("Label11", tr("Published:"), "Label12", QString::fromUtf8(kAboutPublished), 600, 1935);
  addRow("Label3", tr("Author:"), "Label4", QString::fromUtf8(kAboutAuthor), 1080, 2535);
  label6_ = addRow("Label5", tr("E-Mail:"), "Label6", QString::fromUtf8(kAboutEmail), 1560, 3255);
  label8_ =
      addRow("Label7", tr("Web Page:"), "Label8", QString::fromUtf8(kAboutWebPage), 2040, 3015);
  // Only this row passes a height, 615 twips, to leave room for the wrapped text.
  ColorLabel* use = addRow("Label9", tr("Use:"), "Label10", tr(kAboutUse), 2520, 3015, 615);
  use->setWordWrap(true);
  label6_->setForeColor(kPureBlue);
  label8_->setForeColor(kPureBlue);

  command1_ = new QPushButton(tr("&Close"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setAutoDefault(false);
  placeInTwips(command1_, 3000, 3360, 1095, 375);

  // The handlers use the constants, not the labels' captions.
  connect(label6_, &ColorLabel::clicked, this,
          [this] { platform_.openUrl(std::string("mailto:") + kAboutEmail); });
  connect(label8_, &ColorLabel::clicked, this, [this] { platform_.openUrl(kAboutWebPage); });
  // Hiding rather than closing keeps the object alive, so the main window can reuse it.
  connect(command1_, &QPushButton::clicked, this, &QWidget::hide);
}

}  // namespace quillora
