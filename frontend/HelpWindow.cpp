#include "frontend/HelpWindow.h"

#include <QPushButton>
#include <QTextBrowser>

#include "Version.h"
#include "compiler/PageSettings.h"
#include "frontend/ColorLabel.h"
#include "frontend/Frame.h"
#include "frontend/Text.h"
#include "frontend/Twips.h"
#include "frontend/WindowKeys.h"
#include "platform/Desktop.h"

namespace quillora {

namespace {
// The window as laid out, in twips.
constexpr int kWidth = 6375;
constexpr int kHeight = 5160;
}  // namespace

HelpWindow::HelpWindow(Desktop& desktop, QWidget* parent) : QWidget(parent), desktop_(desktop) {
  createControls();
  browser_->setSource(helpPageAddress());
}

void HelpWindow::createControls() {
  setObjectName(QStringLiteral("formHelp"));
  setAttribute(Qt::WA_DeleteOnClose);  // the close box discards the window
  setWindowTitle(tr("Help"));
  setResizableClientSizeInTwips(this, kWidth, kHeight, 4200, 2400);

  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("webHelp"));
  browser_->setOpenLinks(false);  // followLink() decides where a link goes
  browser_->setFont(QFont());     // the page in the desktop's normal size
  // Ends above the version frame, which the classic layout let it overlap.
  placeInTwips(browser_, 120, 120, 6135, 4410);

  versionFrame_ = new Frame(tr("Version"), this);
  versionFrame_->setObjectName(QStringLiteral("Frame1"));
  placeInTwips(versionFrame_, 120, 4560, 1215, 495);
  versionLabel_ = new ColorLabel(versionFrame_);
  versionLabel_->setObjectName(QStringLiteral("Label1"));
  versionLabel_->setText(qText(kVersion));
  versionLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  // Below the title and clear of the border (Frame.h).
  placeInTwips(versionLabel_, 120, 210, 975, 240);
  // The browser takes what the window gains or loses; the row below it
  // keeps to the bottom edge, its buttons to the right one.
  followEdges(browser_, kStretchWidth | kStretchHeight);
  followEdges(versionFrame_, kFollowBottom);

  backButton_ = new QPushButton(tr("&Back"), this);
  backButton_->setObjectName(QStringLiteral("Command1"));
  backButton_->setAutoDefault(true);  // Return and keypad Enter press it
  placeInTwips(backButton_, 3720, 4680, 735, 375);
  closeButton_ = new QPushButton(tr("&Close"), this);
  closeButton_->setObjectName(QStringLiteral("Command2"));
  closeButton_->setAutoDefault(true);
  placeInTwips(closeButton_, 5400, 4680, 735, 375);
  followEdges(backButton_, kFollowRight | kFollowBottom);
  followEdges(closeButton_, kFollowRight | kFollowBottom);

  connect(browser_, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& link) { followLink(link); });
  connect(backButton_, &QPushButton::clicked, this, [this] { goBack(); });
  connect(closeButton_, &QPushButton::clicked, this, [this] { closeHelp(); });
  pressOnEscape(closeButton_);
  browser_->setAccessibleName(tr("Help page"));
  backButton_->setAccessibleDescription(tr("Goes back to the place you came from"));
  closeButton_->setAccessibleDescription(tr("Hides the help"));
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeAgainInTwips(this);
}

void HelpWindow::followLink(const QUrl& link) {
  const QUrl target = browser_->source().resolved(link);
  const QString scheme = target.scheme();
  if (scheme == QLatin1String("qrc") || scheme.isEmpty()) {
    browser_->setSource(target);  // a page or a place of our own help
    return;
  }
  // The web and mail: the desktop's browser or mail program.
  desktop_.openUrl(target.toString(QUrl::FullyEncoded).toStdString());
}

void HelpWindow::goBack() {
  // With nothing earlier in the history, nothing happens and nothing shows.
  if (browser_->isBackwardAvailable()) browser_->backward();
}

void HelpWindow::closeHelp() {
  // Hide first, then go back to the help page for the next showing.
  hide();
  browser_->setSource(helpPageAddress());
}

}  // namespace quillora
