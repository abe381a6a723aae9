// The help window: the product's help page, shipped with the
// program as a Qt resource, in a browser with "Back" and "Close". Web and
// mail links open in the desktop's own programs.
#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace quillora {

class ColorLabel;
class Frame;
class Desktop;

// Where the help page lies among the program's resources.
inline const QUrl& helpPageAddress() {
  static const QUrl address(QStringLiteral("qrc:/help/help.html"));
  return address;
}

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(Desktop& desktop, QWidget* parent = nullptr);

  QTextBrowser* browser() const { return browser_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void createControls();
  void followLink(const QUrl& link);
  void goBack();
  void closeHelp();

  Desktop& desktop_;
  QTextBrowser* browser_ = nullptr;
  Frame* versionFrame_ = nullptr;
  ColorLabel* versionLabel_ = nullptr;
  QPushButton* backButton_ = nullptr;   // Back
  QPushButton* closeButton_ = nullptr;  // Close
};

}  // namespace quillora
