// The main window of quillora: the playlist and page paths, five colours,
// the table alignment and the page style, kept as the window's choices and
// shown in its controls, and the buttons that choose them, preview them, save
// them and compile the page.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "frontend/AboutWindow.h"
#include "frontend/HelpWindow.h"
#include "frontend/OwnedWindow.h"
#include "frontend/PreviewWindow.h"
#include "frontend/WindowFont.h"
#include "settings/SettingsFile.h"

class QButtonGroup;
class QCheckBox;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace quillora {

class ColorLabel;
class ColorSwatch;
class CompileRun;
struct CompileResult;
class Frame;
class Desktop;
class Platform;

// The open chooser's title and filter: every playlist ending that is read
// (compiler/FileTypes.h), in both letter cases since the chooser matches
// case by case, first all together, then one format at a time, then all files.
inline constexpr std::string_view kOpenPlaylistTitle = "Open Playlist";
inline constexpr std::string_view kPlaylistFilter =
    "Playlists|*.m3u;*.M3U;*.m3u8;*.M3U8;*.pls;*.PLS;*.xspf;*.XSPF;*.wpl;*.WPL;*.asx;*.ASX;"
    "*.b4s;*.B4S;*.cue;*.CUE"
    "|M3U playlists|*.m3u;*.M3U;*.m3u8;*.M3U8"
    "|PLS playlists|*.pls;*.PLS"
    "|XSPF playlists|*.xspf;*.XSPF"
    "|WPL playlists|*.wpl;*.WPL"
    "|ASX playlists|*.asx;*.ASX"
    "|B4S playlists|*.b4s;*.B4S"
    "|CUE sheets|*.cue;*.CUE"
    "|All files|*";
inline constexpr std::string_view kPageFilter = "Web Page|*.html;*.HTML;*.htm;*.HTM";
// What a page name typed without an extension gets.
inline constexpr std::string_view kPageExtension = ".html";

// Width in twips of every colour label, and where each row's swatch and
// button lie. The classic layout gave the labels 735 to 975, in which
// "Highlight Text" fits only in a font smaller than the layout's; the
// swatches give up 75 of their 375 to the labels, and the buttons gain 60.
inline constexpr int kColorLabelWidth = 1080;
inline constexpr int kSwatchLeft = 1260;
inline constexpr int kSwatchWidth = 300;
inline constexpr int kColorButtonLeft = 1620;
inline constexpr int kColorButtonWidth = 1155;

// The row below the page style's, kept free for two more page options: one
// from the left edge of "Classic" (kPageOptionsLeft) to the gap before "Start
// times", one below "Start times" (kPageOptionsRightLeft to the window's
// right margin).
inline constexpr int kPageOptionsRowTop = 3570;
inline constexpr int kPageOptionsLeft = 1080;
inline constexpr int kPageOptionsRightLeft = 3120;

// A compile that ends sooner than this shows no progress at all.
inline constexpr int kQuietCompileMs = 500;

// The hidden dedication.
inline constexpr std::string_view kDedicationCode = "moteuxqilantern";

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  MainWindow(Platform& platform, Desktop& desktop, QWidget* parent = nullptr);
  ~MainWindow() override;  // the secondary windows go without close handling

  // The secondary windows while they exist (shown or hidden), each in this
  // window's font and scale.
  PreviewWindow* previewWindow() const;
  AboutWindow* aboutWindow() const;
  HelpWindow* helpWindow() const;

  // Whether a compile is running.
  bool compiling() const;

 signals:
  // A compile is over and its box, if any, was answered.
  void compileFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A playlist dropped on the window is chosen.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // One of the five colour rows of Frame1, one per row of kPageColors.
  struct ColorRow {
    ColorLabel* label = nullptr;    // the colour text
    ColorSwatch* swatch = nullptr;  // the colour number
    QPushButton* button = nullptr;
    QString colour;  // the colour the row chooses, in words
  };

  void createControls();
  // Gives this window and the others the one font at which all fit (WindowFont.h).
  void chooseFont();
  void createPathRows();
  // Shows a path in the playlist's or the page's label.
  void showPath(ColorLabel* label, const std::string& path);
  void createColorFrame();
  // Shows the colour text and number that row `row` holds.
  void showColor(std::size_t row);
  void createAlignmentFrame();
  void createButtons();
  void createPageStyleRow();
  // The status line, and the progress of a long compile with its Cancel.
  void createStatusRow();
  void arrangeTabOrder();
  void connectHandlers();
  void loadSettings();

  // Shows every choice in the controls.
  void showChoices();
  // The choices as the settings file and a compile run take them: start
  // times are a choice of the modern page alone.
  SettingsValues chosenSettings() const;

  // Handlers.
  void choosePlaylist();
  // Makes `path` the playlist, first among the recent ones.
  void takePlaylist(const std::string& path);
  // Fills the menu of recent playlists as it opens.
  void listRecentPlaylists();
  void reopenPlaylist(const std::string& path);
  std::string recentFile();
  void choosePage();
  void chooseColor(std::size_t row);
  void saveSettings();
  void compile();
  // Shows the progress of a compile that has run for kQuietCompileMs.
  void showProgress();
  void compileDone(const CompileResult& result, bool cancelled);
  // Disables the controls that would change a running compile, and back.
  void setCompiling(bool running);
  // Whether the window may go: no compile runs, or the user stops it.
  bool mayEnd();
  // Shows `text` in the status line for a few seconds.
  void showStatus(const QString& text);
  // Gives a new secondary window this window's font and scale.
  std::function<void(QWidget&)> inWindowFont() const;
  void showPreview();
  // Shows the window's choices in the preview, when it is there.
  void followInPreview();
  void showAbout();
  void showHelp();
  void endProgram();

  // The hidden dedication.
  void startDedication();
  void addDedicationToken(const QString& token);
  void checkDedication();

  // Existence test: can the file be opened for reading?
  bool canRead(const std::string& path);

  Platform& platform_;
  Desktop& desktop_;

  // What the user has chosen, as the controls show it. Start times stay
  // ticked while the classic style is chosen, as their box does.
  SettingsValues choices_;

  ColorLabel* playlistLabel_ = nullptr;
  QPushButton* choosePlaylistButton_ = nullptr;
  QToolButton* recentButton_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  std::vector<std::string> recent_;  // newest first
  ColorLabel* pageLabel_ = nullptr;
  QPushButton* choosePageButton_ = nullptr;
  Frame* colorFrame_ = nullptr;
  std::array<ColorRow, kPageColors.size()> colorRows_{};
  Frame* alignmentFrame_ = nullptr;
  QButtonGroup* alignmentGroup_ = nullptr;
  std::array<QRadioButton*, 3> alignmentOptions_{};  // Left, Center, Right
  QPushButton* exitButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QPushButton* aboutButton_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  QPushButton* saveSettingsButton_ = nullptr;
  QPushButton* compileButton_ = nullptr;
  ColorLabel* versionLabel_ = nullptr;
  ColorLabel* pageStyleLabel_ = nullptr;
  QButtonGroup* pageStyleGroup_ = nullptr;
  std::array<QRadioButton*, 2> pageStyleOptions_{};  // Classic, Modern
  QCheckBox* startTimesBox_ = nullptr;
  QCheckBox* tagsBox_ = nullptr;  // titles and lengths from the music files
  QCheckBox* linksBox_ = nullptr;
  QPushButton* focusHolder_ = nullptr;  // hidden below the window, holds the focus at start
  ColorLabel* statusLine_ = nullptr;
  QProgressBar* progressBar_ = nullptr;  // in the status line's place while a compile runs
  QPushButton* cancelButton_ = nullptr;
  QTimer* progressTimer_ = nullptr;
  QTimer* statusTimer_ = nullptr;  // clears the status line
  CompileRun* compileRun_ = nullptr;
  PageSettings compiling_;  // the settings of the running compile
  QElapsedTimer compileClock_;

  OwnedWindow<PreviewWindow> preview_;
  OwnedWindow<AboutWindow> about_;
  OwnedWindow<HelpWindow> help_;

  QString dedicationTokens_;
  WindowFont windowFont_;  // of all windows
};

}  // namespace quillora
