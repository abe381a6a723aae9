// The help window: the product's help page, shipped with the
// program as a Qt resource, in a browser with "Back" and "Close". Web and
// mail links open in the desktop's own programs.
#pragma once

#include <QUrl>
#include <QWidget>

class QGroupBox;
class QPushButton;
class QTextBrowser;

namespace quillora {

class ColorLabel;
class DesktopPlatform;

// Where the help page lies among the program's resources.
inline const QUrl& helpPageAddress() {
  static const QUrl address(QStringLiteral("qrc:/help/help.html"));
  return address;
}

// The same page on the product's web site, beside the home page (creditLink).
inline constexpr char kOnlineHelpPage[] = "https://quillora.app/help.html";

class FormHelp : public QWidget {
  Q_OBJECT

 public:
  explicit FormHelp(DesktopPlatform& platform, QWidget* parent = nullptr);

  QTextBrowser* browser() const { return webHelp_; }

 private:
  void createControls();
  void followLink(const QUrl& link);
  void goBack();
  void closeHelp();

  DesktopPlatform& platform_;
  QTextBrowser* webHelp_ = nullptr;
  QGroupBox* frame1_ = nullptr;
  ColorLabel* label1_ = nullptr;
  QPushButton* command1_ = nullptr;  // Back
  QPushButton* command2_ = nullptr;  // Close
};

}  // namespace quillora
