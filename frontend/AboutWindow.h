// The about window: what the program is, its version, date of
// publication and its author's contact details; the e-mail and web labels
// hand their addresses to the desktop.
#pragma once

#include <QWidget>

class QPushButton;

namespace quillora {

class ColorLabel;
class Desktop;

inline constexpr char kAboutPublished[] = "8/26/2002";
inline constexpr char kAboutAuthor[] = "The Quillora Team (quillora)";
// The two addresses the click handlers use; the labels show the same texts.
inline constexpr char kAboutEmail[] = "team@quillora.app";
inline constexpr char kAboutWebPage[] = "https://quillora.app/";
inline constexpr char kAboutUse[] =
    "Make a customized HTML page showing the files in your playlist without having Winamp open.";

class AboutWindow : public QWidget {
  Q_OBJECT

 public:
  explicit AboutWindow(Desktop& desktop, QWidget* parent = nullptr);

 private:
  void createControls();
  ColorLabel* addRow(const char* captionName, const QString& caption, const char* valueName,
                     const QString& value, int top, int valueWidth, int valueHeight = 255);

  Desktop& desktop_;
  ColorLabel* emailLabel_ = nullptr;    // e-mail
  ColorLabel* webPageLabel_ = nullptr;  // web page
  QPushButton* closeButton_ = nullptr;
};

}  // namespace quillora
