#include "frontend/FormHelp.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTextBrowser>

#include "compiler/PageSettings.h"
#include "frontend/ColorLabel.h"
#include "frontend/FormFont.h"
#include "frontend/Text.h"
#include "frontend/Twips.h"
#include "platform/DesktopPlatform.h"

namespace quillora {

FormHelp::FormHelp(DesktopPlatform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform) {
  createControls();
  webHelp_->setSource(helpPageAddress());
}

void FormHelp::createControls() {
  setObjectName(QStringLiteral("formHelp"));
  setAttribute(Qt::WA_DeleteOnClose);  // the close box discards the window
  setWindowTitle(tr("Help"));
  setFont(formFont());
  setClientSizeInTwips(this, 6375, 5160);

  webHelp_ = new QTextBrowser(this);
  webHelp_->setObjectName(QStringLiteral("webHelp"));
  webHelp_->setOpenLinks(false);  // followLink() decides where a link goes
  webHelp_->setFont(QFont());     // the page in the desktop's normal size
  placeInTwips(webHelp_, 120, 120, 6135, 4455);

  frame1_ = new QGroupBox(tr("Version"), this);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  placeInTwips(frame1_, 120, 4560, 1215, 495);
  label1_ = new ColorLabel(frame1_);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setText(qText(kVersion));
  label1_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  placeInTwips(label1_, 120, 240, 975, 255);

  command1_ = new QPushButton(tr("Back"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setAutoDefault(false);
  placeInTwips(command1_, 3720, 4680, 735, 375);
  command2_ = new QPushButton(tr("Close"), this);
  command2_->setObjectName(QStringLiteral("Command2"));
  command2_->setAutoDefault(false);
  placeInTwips(command2_, 5400, 4680, 735, 375);

  connect(webHelp_, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& link) { followLink(link); });
  connect(command1_, &QPushButton::clicked, this, [this] { goBack(); });
  connect(command2_, &QPushButton::clicked, this, [this] { closeHelp(); });
}

void FormHelp::followLink(const QUrl& link) {
  const QUrl target = webHelp_->source().resolved(link);
  const QString scheme = target.scheme();
  if (scheme == QLatin1String("qrc") || scheme.isEmpty()) {
    webHelp_->setSource(target);  // a page or a place of our own help
    return;
  }
  // The web and mail: the desktop's browser or mail program.
  platform_.openUrl(target.toString(QUrl::FullyEncoded).toStdString());
}

void FormHelp::goBack() {
  // With nothing earlier in the history, nothing happens and nothing shows.
  if (webHelp_->isBackwardAvailable()) webHelp_->backward();
}

void FormHelp::closeHelp() {
  // Hide first, then go back to the help page for the next showing.
  hide();
  webHelp_->setSource(helpPageAddress());
}

}  // namespace quillora
