/*
 * Builds and runs the program's main window, where the user picks a playlist, a page to write,
 * five colours, a table alignment, a page style and page options, then compiles the page.
 * `choices_` holds every choice: the controls write into it through their signals, and
 * `showChoices` pushes it back into the controls after the settings file is read. `compile` takes
 * a snapshot of `chosenSettings()` and hands it to `CompileRun`. A 100 ms timer then polls the
 * run's progress, and `finished` leads to `compileDone`, which unlocks the controls through
 * `setCompiling(false)`. The preview, about and help windows are obtained on demand with the
 * shared window font, and `closeEvent` closes any of them that exist.
 */
#include "frontend/MainWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <functional>

#include "Version.h"
#include "compiler/CompilePage.h"
#include "compiler/FileTypes.h"
#include "compiler/PageSettings.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/tags/TagCacheLocation.h"
#include "frontend/AboutWindow.h"
#include "frontend/Accessibility.h"
#include "frontend/CaptionFit.h"
#include "frontend/ColorLabel.h"
#include "frontend/ColorSwatch.h"
#include "frontend/CompileRun.h"
#include "frontend/Frame.h"
#include "frontend/HelpWindow.h"
#include "frontend/PreviewWindow.h"
#include "frontend/RecentPlaylists.h"
#include "frontend/Text.h"
#include "frontend/Twips.h"
#include "frontend/WindowFont.h"
#include "messages/RunMessages.h"
#include "platform/Desktop.h"
#include "settings/SettingsLocation.h"

namespace quillora {

namespace {

// Every geometry number here is in twips and goes through `placeInTwips`; the parent owns the new
// button.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  // Return and keypad Enter press the focused button, as Space does.
  button->setAutoDefault(true);
  placeInTwips(button, left, top, width, height);
  return button;
}

// Makes a left-aligned, vertically centred label at a place given in twips; the parent owns it.
ColorLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                      int width, int height) {
  auto* label = new ColorLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setText(caption);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  placeInTwips(label, left, top, width, height);
  return label;
}

// Colour texts among which is the widest a colour label may come to show:
// in a proportional font, "#" and six times the widest digit.
QStringList widestColorTexts() {
  // Sixteen candidates, one per hex digit, from "#000000" to "#FFFFFF" (for example 'A' gives
  // "#AAAAAA"), so the label can be sized for whichever digit the font draws widest.
  QStringList texts;
  for (const QChar digit : QStringLiteral("0123456789ABCDEF")) {
    texts << QLatin1Char('#') + QString(6, digit);
  }
  return texts;
}

// How long the status line shows what was just done.
constexpr int kStatusMs = 4000;
// The progress bar's steps from nothing read to everything read.
constexpr int kProgressSteps = 1000;

// A path from a file manager's or a player's drop, as the core names files.
std::string pathOf(const QUrl& url) { return QFile::encodeName(url.toLocalFile()).toStdString(); }

// The first playlist among the files of a drop, if any.
std::optional<std::string> droppedPlaylist(const QMimeData* data) {
  // A null mime object, or a drop without URLs, yields no playlist.
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  for (const QUrl& url : data->urls()) {
    // Remote URLs are passed over, since only local files have a path.
    if (!url.isLocalFile()) continue;
    const std::string path = pathOf(url);
    // The first file whose type is a known playlist wins; any later playlists in the same drop are
    // ignored.
    if (playlistTypeOf(path) != PlaylistType::Unknown) return path;
  }
  return std::nullopt;
}

// The page name Save As suggests for a playlist: its name with the page's
// extension, in its folder.
std::string suggestedPage(const std::string& playlist) {
  // For "/music/mix.m3u" this gives "/music/mix" plus `kPageExtension` in the same folder;
  // `completeBaseName` drops only the last suffix, so "a.b.m3u" keeps "a.b".
  const QFileInfo list(QFile::decodeName(QByteArray::fromStdString(playlist)));
  return QFile::encodeName(list.dir().filePath(list.completeBaseName() + qText(kPageExtension)))
      .toStdString();
}

// A page name typed without an extension gets the page's own.
std::string withPageExtension(std::string path) {
  // Only '/' separates folders here. In "/a.b/page" the dot in the folder name is not seen, so the
  // extension is added. A path ending in '/' has an empty name and is returned unchanged, as is
  // "page.htm".
  const std::size_t slash = path.rfind('/');
  const std::string_view name =
      std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  if (!name.empty() && name.find('.') == std::string_view::npos) path += kPageExtension;
  return path;
}

// The address of a page file for the desktop's browser.
std::string pageAddress(const std::string& path) {
  // A relative path is made absolute against the current directory, then turned into a fully
  // encoded file URL.
  const QString absolute =
      QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absoluteFilePath();
  return QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace

MainWindow::MainWindow(Platform& platform, Desktop& desktop, QWidget* parent)
    : QWidget(parent), platform_(platform), desktop_(desktop) {
  // Controls must exist before `loadSettings`, because `showChoices` writes into them.
  createControls();
  loadSettings();
  setAcceptDrops(true);
}

MainWindow::~MainWindow() = default;

PreviewWindow* MainWindow::previewWindow() const { return preview_.get(); }
AboutWindow* MainWindow::aboutWindow() const { return about_.get(); }
HelpWindow* MainWindow::helpWindow() const { return help_.get(); }

// The order matters: the path rows read the starting `choices_`, `chooseFont` measures only after
// every control exists, and the tab order and signal connections need all the widgets.
void MainWindow::createControls() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(qText(kQuilloraTitle));
  // The classic layout ends at 3210; below it lie the page style's row, a
  // row kept for more page options, and the status line.
  setClientSizeInTwips(this, 4920, 4260);
  createPathRows();
  createColorFrame();
  createAlignmentFrame();
  createButtons();
  createPageStyleRow();
  createStatusRow();
  chooseFont();
  arrangeTabOrder();
  connectHandlers();
  // The hidden button holds the focus, so no visible control shows a mark.
  focusHolder_->setFocus();
}

void MainWindow::chooseFont() {
  // The other windows are built here only to be measured with this one, so
  // that all four share the font at which every one of them fits.
  PreviewWindow preview;
  // These three windows live only until `chooseFont` returns; they are never shown.
  AboutWindow about(desktop_);
  HelpWindow help(desktop_);
  QWidget* const windows[] = {this, &preview, &about, &help};
  // The fitted font is stored and later applied to the other windows through `inWindowFont`.
  windowFont_ = fitWindowFont(QApplication::font(), windows);
}

void MainWindow::createPathRows() {
  // Middle eliding keeps both the start of a long path and its file name visible.
  playlistLabel_ = makeLabel(this, "lblFile", QString(), 120, 120, 3240, 255);
  playlistLabel_->setElideMode(Qt::ElideMiddle);
  // The recent playlists open from an arrow at the end of the playlist's row.
  recentButton_ = new QToolButton(this);
  recentButton_->setObjectName(QStringLiteral("btnRecent"));
  recentButton_->setText(tr("Recent pla&ylists"));
  recentButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  recentButton_->setArrowType(Qt::DownArrow);
  // A click opens the menu at once; `listRecentPlaylists` fills it on each `aboutToShow`.
  recentButton_->setPopupMode(QToolButton::InstantPopup);
  recentButton_->setFocusPolicy(Qt::StrongFocus);
  recentButton_->setToolTip(tr("Recent playlists (Alt+Y)"));
  recentButton_->setAccessibleName(tr("Recent playlists"));
  recentButton_->setAccessibleDescription(tr("Chooses one of the last ten playlists again"));
  recentMenu_ = new QMenu(recentButton_);
  recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
  recentButton_->setMenu(recentMenu_);
  placeInTwips(recentButton_, 3405, 120, 255, 255);
  choosePlaylistButton_ = makeButton(this, "btnFile", tr("Choose &List"), 3720, 120, 1095, 255);
  pageLabel_ = makeLabel(this, "lblSave", QString(), 120, 480, 3495, 255);
  pageLabel_->setElideMode(Qt::ElideMiddle);
  choosePageButton_ = makeButton(this, "Command2", tr("S&ave As"), 3720, 480, 1095, 255);
  playlistLabel_->setAccessibleName(tr("Playlist"));
  pageLabel_->setAccessibleName(tr("Page"));
  playlistLabel_->setPlaceholderText(tr("The playlist: Choose List, or drop one here"));
  pageLabel_->setPlaceholderText(tr("The page to write: Save As"));
  // These show the starting paths; `loadSettings` shows them again once the settings file has been
  // read.
  showPath(playlistLabel_, choices_.page.listPath);
  showPath(pageLabel_, choices_.page.savePath);
}

// An empty path leaves the label empty, shows its placeholder, and is described to screen readers
// as "none chosen".
void MainWindow::showPath(ColorLabel* label, const std::string& path) {
  const QString shown = qText(path);
  label->setText(shown);
  label->setAccessibleDescription(shown.isEmpty() ? tr("none chosen") : shown);
}

void MainWindow::createColorFrame() {
  colorFrame_ = new Frame(tr("Webpage Color Settings"), this);
  colorFrame_->setObjectName(QStringLiteral("Frame1"));
  placeInTwips(colorFrame_, 120, 840, 2895, 2055);

  // The controls of each row of kPageColors, top to bottom; a swatch is
  // named as the settings file's line of its colour number.
  struct RowLayout {
    const char* label;
    const char* button;
    QString caption;
    QString colour;  // the colour the row chooses, in words
  };
  // The array is sized by `kPageColors`, and its order must match that table's rows, since row i
  // reads field i and swatch i.
  const RowLayout layouts[kPageColors.size()] = {
      {"lblBg", "btnBg", tr("Bac&kground"), tr("Background color")},
      {"lblText", "btnTxt", tr("T&ext"), tr("Text color")},
      {"lblTable", "btnTable", tr("Table &BG"), tr("Table cell color")},
      {"lblHl", "btnHl", tr("&Highlight BG"), tr("Highlight cell color")},
      {"lblHltext", "btnHltext", tr("Hi&ghlight Text"), tr("Highlight text color")},
  };
  for (std::size_t i = 0; i < colorRows_.size(); ++i) {
    const RowLayout& layout = layouts[i];
    // The rows sit at tops 240, 600, 960, 1320 and 1680; the last one ends at 1935, inside the
    // frame's height of 2055.
    const int top = 240 + 360 * static_cast<int>(i);
    ColorRow& row = colorRows_[i];
    row.colour = layout.colour;
    row.label = makeLabel(colorFrame_, layout.label, QString(), 120, top, kColorLabelWidth, 255);
    row.label->setRoomFor(widestColorTexts());
    row.label->setAccessibleName(layout.colour);
    row.swatch = new ColorSwatch(colorFrame_);
    row.swatch->setObjectName(qText(kPageColors[i].swatchKey));
    placeInTwips(row.swatch, kSwatchLeft, top, kSwatchWidth, 255);
    row.swatch->setAccessibleName(tr("%1 sample").arg(layout.colour));
    row.button = makeButton(colorFrame_, layout.button, layout.caption, kColorButtonLeft, top,
                            kColorButtonWidth, 255);
    row.button->setAccessibleDescription(tr("Chooses the %1").arg(layout.colour.toLower()));
    showColor(i);
  }
}

void MainWindow::showColor(std::size_t index) {
  const ColorRow& row = colorRows_[index];
  // A pointer to member picks this row's colour text out of the page settings.
  const std::string& color = choices_.page.*kPageColors[index].field;
  const QString text = qText(color);
  row.label->setText(text);
  row.swatch->setBackColor(choices_.swatches[index]);
  // The colour text tells the page's colour; a placeholder, none.
  const bool chosen = color != kPageColors[index].placeholder;
  row.swatch->setChosen(chosen);
  const QString described = chosen ? text : tr("not chosen");
  row.label->setAccessibleDescription(described);
  row.swatch->setAccessibleDescription(described);
}

void MainWindow::createAlignmentFrame() {
  alignmentFrame_ = new Frame(tr("Table Alignment"), this);
  alignmentFrame_->setObjectName(QStringLiteral("Frame2"));
  placeInTwips(alignmentFrame_, 3120, 840, 1695, 1095);
  alignmentGroup_ = new QButtonGroup(this);
  alignmentGroup_->setObjectName(QStringLiteral("optTable"));
  const QString captions[3] = {tr("Le&ft"), tr("Ce&nter"), tr("&Right")};
  // The button ids 0 to 2 double as indexes into `kTableAlignments`; the `idToggled` handler
  // relies on that.
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(captions[i], alignmentFrame_);
    option->setObjectName(QStringLiteral("optTable_%1").arg(i));
    placeInTwips(option, 120, 240 + 240 * i, 1095, 255);
    alignmentGroup_->addButton(option, i);
    // The filter lets `eventFilter` move tab focus onto the checked option.
    option->installEventFilter(this);
    alignmentOptions_[static_cast<std::size_t>(i)] = option;
  }
}

void MainWindow::createButtons() {
  // Three buttons in the column's width, 60 twips apart.
  exitButton_ = makeButton(this, "Command1", tr("E&xit"), 3120, 2040, 495, 255);
  helpButton_ = makeButton(this, "btnHelp", tr("Hel&p"), 3675, 2040, 495, 255);
  aboutButton_ = makeButton(this, "btnAbout", tr("Ab&out"), 4230, 2040, 585, 255);
  previewButton_ = makeButton(this, "Command4", tr("Pre&view Colors"), 3120, 2280, 1695, 255);
  saveSettingsButton_ = makeButton(this, "btnSet", tr("&Save Settings"), 3120, 2520, 1695, 255);
  compileButton_ = makeButton(this, "btnCompile", tr("&Compile"), 3120, 2760, 1695, 375);
  versionLabel_ =
      makeLabel(this, "Label1", tr("Version %1").arg(qText(kVersion)), 120, 2930, 2055, 255);
  // Below the client area's bottom edge: never seen, first in the tab order.
  focusHolder_ = makeButton(this, "Command3", QStringLiteral("Command3"), 1320, 4500, 855, 375);
  // Without auto-default, Return on this focused button presses nothing.
  focusHolder_->setAutoDefault(false);  // Enter, like Space, does nothing here
  // Not there for a screen reader, which names the window instead.
  hideFromAssistiveTools(focusHolder_);
  const std::pair<QPushButton*, QString> descriptions[] = {
      {choosePlaylistButton_, tr("Chooses the playlist")},
      {choosePageButton_, tr("Chooses the page to write")},
      {exitButton_, tr("Ends Quillora without saving")},
      {helpButton_, tr("Shows the help")},
      {aboutButton_, tr("Shows the version and how to reach us")},
      {previewButton_, tr("Shows the colors on a sample table")},
      {saveSettingsButton_, tr("Writes the choices to the settings file")},
      {compileButton_, tr("Writes the page")}};
  for (const auto& [button, description] : descriptions) {
    button->setAccessibleDescription(description);
  }
  leaveUnmeasured(focusHolder_);
}

void MainWindow::createPageStyleRow() {
  constexpr int kTop = 3270;
  pageStyleLabel_ = makeLabel(this, "lblStyle", tr("Page style:"), 120, kTop, 855, 255);
  pageStyleGroup_ = new QButtonGroup(this);
  pageStyleGroup_->setObjectName(QStringLiteral("optStyle"));
  struct Option {
    QString caption;
    int left;
    int width;
  };
  // The Modern option starts at 1935, where Classic ends (1080 + 855).
  const Option options[2] = {{tr("Class&ic"), 1080, 855}, {tr("&Modern"), 1935, 975}};
  for (int i = 0; i < 2; ++i) {
    auto* option = new QRadioButton(options[i].caption, this);
    option->setObjectName(QStringLiteral("optStyle_%1").arg(i));
    placeInTwips(option, options[i].left, kTop, options[i].width, 255);
    option->setAccessibleDescription(tr("Page style"));
    option->installEventFilter(this);
    pageStyleGroup_->addButton(option, i);
    pageStyleOptions_[static_cast<std::size_t>(i)] = option;
  }
  startTimesBox_ = new QCheckBox(tr("Start &times"), this);
  startTimesBox_->setObjectName(QStringLiteral("chkStart"));
  placeInTwips(startTimesBox_, 3120, kTop, 1695, 255);
  startTimesBox_->setAccessibleDescription(
      tr("A column with each track's start time, on the modern page only"));
  // Start times and links begin disabled; the Modern option's `toggled` signal enables them.
  startTimesBox_->setEnabled(false);
  linksBox_ = new QCheckBox(tr("Au&dio links"), this);
  linksBox_->setObjectName(QStringLiteral("chkLinks"));
  placeInTwips(linksBox_, kPageOptionsRightLeft, kPageOptionsRowTop, 1695, 255);
  linksBox_->setAccessibleName(tr("Links and player"));
  linksBox_->setAccessibleDescription(
      tr("Each title links to its music, with a player, on the modern page only"));
  linksBox_->setEnabled(false);

  tagsBox_ = new QCheckBox(tr("M&usic file tags"), this);
  tagsBox_->setObjectName(QStringLiteral("chkTags"));
  placeInTwips(tagsBox_, kPageOptionsLeft, kPageOptionsRowTop, 2040, 255);
  tagsBox_->setAccessibleName(tr("Titles and lengths from the music files"));
  tagsBox_->setAccessibleDescription(
      tr("Fills missing titles and unknown lengths from the tags of the playlist's music files"));
}

void MainWindow::createStatusRow() {
  constexpr int kTop = 3900;
  // The status line and the progress bar share this row; `showProgress` and `setCompiling` show
  // only one of them at a time.
  statusLine_ = makeLabel(this, "lblStatus", QString(), 120, kTop, 4695, 255);
  statusLine_->setElideMode(Qt::ElideRight);
  statusLine_->setAccessibleName(tr("Status"));
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("barProgress"));
  progressBar_->setRange(0, kProgressSteps);
  progressBar_->setTextVisible(false);
  progressBar_->setAccessibleName(tr("Share of the playlist read"));
  placeInTwips(progressBar_, 120, kTop, 3495, 255);
  progressBar_->hide();
  cancelButton_ = makeButton(this, "btnCancel", tr("Cancel"), 3720, kTop, 1095, 255);
  cancelButton_->setAccessibleDescription(tr("Stops the compile and keeps the old page"));
  cancelButton_->hide();
  // Disabled as well as hidden: `click()` on a disabled button does nothing, so Escape acts only
  // while a compile runs.
  cancelButton_->setEnabled(false);
  // Escape stops a running compile, whether or not its progress shows yet.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, cancelButton_, &QAbstractButton::click);
  progressTimer_ = new QTimer(this);
  // Drives `showProgress` every 100 ms while a compile runs.
  progressTimer_->setInterval(100);
  statusTimer_ = new QTimer(this);
  statusTimer_->setSingleShot(true);
  statusTimer_->setInterval(kStatusMs);
  compileRun_ = new CompileRun(platform_, this);
}

void MainWindow::arrangeTabOrder() {
  // Tab order runs from the hidden focus holder through the rows, top to bottom, and ends with the
  // page options.
  const QWidget* order[] = {focusHolder_,
                            recentButton_,
                            choosePlaylistButton_,
                            choosePageButton_,
                            colorRows_[0].button,
                            colorRows_[1].button,
                            colorRows_[2].button,
                            colorRows_[3].button,
                            colorRows_[4].button,
                            alignmentOptions_[0],
                            alignmentOptions_[1],
                            alignmentOptions_[2],
                            exitButton_,
                            helpButton_,
                            aboutButton_,
                            previewButton_,
                            saveSettingsButton_,
                            compileButton_,
                            pageStyleOptions_[0],
                            pageStyleOptions_[1],
                            startTimesBox_,
                            tagsBox_,
                            linksBox_};
  // Chains each neighbouring pair; 23 entries give 22 `setTabOrder` calls.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    QWidget::setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
  }
  // The tags' row lies below the page style's.
}

void MainWindow::connectHandlers() {
  connect(choosePlaylistButton_, &QPushButton::clicked, this, [this] { choosePlaylist(); });
  connect(choosePageButton_, &QPushButton::clicked, this, [this] { choosePage(); });
  connect(recentMenu_, &QMenu::aboutToShow, this, [this] { listRecentPlaylists(); });
  for (std::size_t i = 0; i < colorRows_.size(); ++i) {
    // Each lambda captures its own row index by value.
    connect(colorRows_[i].button, &QPushButton::clicked, this, [this, i] { chooseColor(i); });
  }
  connect(previewButton_, &QPushButton::clicked, this, [this] { showPreview(); });
  connect(saveSettingsButton_, &QPushButton::clicked, this, [this] { saveSettings(); });
  connect(compileButton_, &QPushButton::clicked, this, [this] { compile(); });
  connect(cancelButton_, &QPushButton::clicked, compileRun_, &CompileRun::cancel);
  connect(compileRun_, &CompileRun::finished, this,
          [this](const CompileResult& result, bool cancelled) { compileDone(result, cancelled); });
  connect(progressTimer_, &QTimer::timeout, this, [this] { showProgress(); });
  connect(statusTimer_, &QTimer::timeout, statusLine_, &QLabel::clear);
  connect(exitButton_, &QPushButton::clicked, this, [this] { endProgram(); });
  // Start times are a column of the modern page alone.
  connect(pageStyleOptions_[1], &QRadioButton::toggled, startTimesBox_, &QWidget::setEnabled);
  connect(pageStyleOptions_[1], &QRadioButton::toggled, linksBox_, &QWidget::setEnabled);
  // The options change the choices as they are clicked, and the preview
  // follows the page's choices while it is open.
  connect(alignmentGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    // Switching options sends two `idToggled` signals, one unchecking and one checking. Only the
    // checked one changes the choice, but both refresh the preview.
    if (checked) choices_.page.tableAlign = kTableAlignments[static_cast<std::size_t>(id)];
    followInPreview();
  });
  connect(pageStyleGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) choices_.page.style = static_cast<PageStyle>(id);
    followInPreview();
  });
  connect(startTimesBox_, &QCheckBox::toggled, this, [this](bool checked) {
    choices_.page.startTimes = checked;
    followInPreview();
  });
  // Tags do not change the page's look, so the preview is not refreshed.
  connect(tagsBox_, &QCheckBox::toggled, this,
          [this](bool checked) { choices_.page.tags = checked; });
  connect(linksBox_, &QCheckBox::toggled, this, [this](bool checked) {
    choices_.page.links = checked;
    followInPreview();
  });
  connect(helpButton_, &QPushButton::clicked, this, [this] { showHelp(); });
  connect(aboutButton_, &QPushButton::clicked, this, [this] { showAbout(); });
  // The hidden dedication.
  connect(playlistLabel_, &ColorLabel::clicked, this, [this] { startDedication(); });
  connect(colorRows_[0].label, &ColorLabel::clicked, this,
          [this] { addDedicationToken(QStringLiteral("ux")); });
  connect(colorRows_[3].swatch, &ColorLabel::clicked, this,
          [this] { addDedicationToken(QStringLiteral("qi")); });
  connect(versionLabel_, &ColorLabel::clicked, this, [this] {
    addDedicationToken(QStringLiteral("lantern"));
    checkDedication();
  });
}

void MainWindow::loadSettings() {
  // Lines are applied over the start state; reading stops silently at a bad
  // line, and the lines before it stay applied.
  SettingsValues values = choices_;
  readSettings(platform_, settingsFileFor(platform_), values, SwatchLines::Apply);
  choices_ = values;
  recent_ = readRecent(platform_, recentFile());
  showChoices();
}

void MainWindow::showChoices() {
  // The options' own signals set the choices they show again.
  const PageSettings& page = choices_.page;
  showPath(playlistLabel_, page.listPath);
  showPath(pageLabel_, page.savePath);
  for (std::size_t i = 0; i < colorRows_.size(); ++i) showColor(i);
  // The file may leave no option set, which an exclusive group cannot.
  alignmentGroup_->setExclusive(false);
  for (std::size_t i = 0; i < alignmentOptions_.size(); ++i) {
    alignmentOptions_[i]->setChecked(page.tableAlign == kTableAlignments[i]);
  }
  alignmentGroup_->setExclusive(true);
  // The style's numeric value is used as an index, so it must be 0 or 1.
  pageStyleOptions_[static_cast<std::size_t>(page.style)]->setChecked(true);
  startTimesBox_->setChecked(page.startTimes);
  tagsBox_->setChecked(page.tags);
  linksBox_->setChecked(page.links);
}

// The boxes keep their state in `choices_` under Classic, so choosing Modern again restores them.
// Only the returned copy forces them off: Classic with start times ticked yields `startTimes`
// false.
SettingsValues MainWindow::chosenSettings() const {
  SettingsValues chosen = choices_;
  chosen.page.startTimes = chosen.page.style == PageStyle::Modern && chosen.page.startTimes;
  chosen.page.links = chosen.page.style == PageStyle::Modern && chosen.page.links;
  return chosen;
}

// Tries to open the file and discards the result; a `FileError` means unreadable, while any other
// exception propagates.
bool MainWindow::canRead(const std::string& path) {
  try {
    platform_.openForReading(path);
    return true;
  } catch (const FileError&) {
    return false;
  }
}

// The path in `choices_` changes only through `takePlaylist`, after a dialog returns a path.
void MainWindow::choosePlaylist() {
  std::string& playlist = choices_.page.listPath;
  std::optional<std::string> chosen =
      desktop_.chooseOpenFile(kOpenPlaylistTitle, kPlaylistFilter, playlist);
  if (!chosen) return;  // Cancel: the path stays as it was
  if (!canRead(*chosen)) {
    desktop_.messageBox(*chosen + " does not exist.", kOpenPlaylistTitle,
                        MessageStyle::Exclamation);
    // One more chance, taken without a further test.
    chosen = desktop_.chooseOpenFile(kOpenPlaylistTitle, kPlaylistFilter, *chosen);
    if (!chosen) return;
  }
  takePlaylist(*chosen);
}

// Shows the path and moves it into the recent list, then writes that list beside the settings
// file, creating the settings folder first if needed.
void MainWindow::takePlaylist(const std::string& path) {
  choices_.page.listPath = path;
  showPath(playlistLabel_, path);
  recent_ = withChosen(recent_, path);
  // A convenience: a list that cannot be written is not worth a message.
  try {
    const std::string file = recentFile();
    prepareSettingsFolder(platform_, settingsFileFor(platform_));
    writeRecent(platform_, file, recent_);
  } catch (const FileError&) {
  }
}

std::string MainWindow::recentFile() { return recentFileBeside(settingsFileFor(platform_)); }

// The menu is rebuilt on each showing, so it always reflects `recent_`.
void MainWindow::listRecentPlaylists() {
  recentMenu_->clear();
  if (recent_.empty()) {
    recentMenu_->addAction(tr("No playlists chosen yet"))->setEnabled(false);
    return;
  }
  const QFontMetrics metrics(recentMenu_->font());
  // For example, a window 400 px wide allows menu entries up to 600 px.
  const int widest = width() * 3 / 2;  // a menu that fits the window
  for (const std::string& path : recent_) {
    QString shown = metrics.elidedText(qText(path), Qt::ElideMiddle, widest);
    // Ampersands are doubled so that a path's '&' is not taken as a shortcut mark.
    QAction* action = recentMenu_->addAction(shown.replace(u'&', QLatin1String("&&")));
    connect(action, &QAction::triggered, this, [this, path] { reopenPlaylist(path); });
  }
}

// An unreadable entry is dropped from the list in memory only; the recent file is written again by
// the next `takePlaylist`.
void MainWindow::reopenPlaylist(const std::string& path) {
  if (!canRead(path)) {
    desktop_.messageBox(path + " does not exist.", kOpenPlaylistTitle, MessageStyle::Exclamation);
    std::erase(recent_, path);
    return;
  }
  takePlaylist(path);
}

void MainWindow::choosePage() {
  std::string& page = choices_.page.savePath;
  // With no page yet, one named after the playlist.
  const std::string start = page.empty() && !choices_.page.listPath.empty()
                                ? suggestedPage(choices_.page.listPath)
                                : page;
  std::optional<std::string> chosen = desktop_.chooseSaveFile("", kPageFilter, start);
  if (!chosen) return;  // Cancel: the path stays as it was
  *chosen = withPageExtension(*chosen);
  // `canRead` serves as the existence test. Any answer but Yes reopens the dialog once, and the
  // second choice is taken without asking again.
  if (canRead(*chosen) &&
      desktop_.messageBox(*chosen + " already exists.\rDo you want to replace it?", "Save As",
                          MessageStyle::YesNoExclamation) != MessageResult::Yes) {
    // One more chance, taken without a further test or prompt.
    chosen = desktop_.chooseSaveFile("", kPageFilter, *chosen);
    if (!chosen) return;
    *chosen = withPageExtension(*chosen);
  }
  page = *chosen;
  showPath(pageLabel_, page);
}

void MainWindow::chooseColor(std::size_t row) {
  // The dialog starts from the row's swatch value; the chosen integer becomes the colour text
  // through `colorToHex` with a '#' in front.
  const std::optional<std::int32_t> chosen =
      desktop_.chooseColor(stdText(colorRows_[row].colour), choices_.swatches[row]);
  if (!chosen) return;  // Cancel: the row stays as it was
  choices_.page.*kPageColors[row].field = "#" + colorToHex(std::to_string(*chosen));
  choices_.swatches[row] = *chosen;
  showColor(row);
  followInPreview();
}

void MainWindow::saveSettings() {
  try {
    const std::string file = settingsFileFor(platform_);
    // The masked choices from `chosenSettings` are written, not `choices_` itself.
    writeSettings(platform_, file, chosenSettings());
    showStatus(tr("Settings saved in %1.").arg(qText(file)));
  } catch (const FileError& error) {
    // The earlier file stays as it was; the program goes on.
    desktop_.messageBox(stdText(tr("The settings could not be saved.")) + "\n" + error.what(),
                        kQuilloraTitle, MessageStyle::Exclamation);
  }
}

bool MainWindow::compiling() const { return compileRun_->running(); }

void MainWindow::compile() {
  // A second click while a run is in progress is ignored.
  if (compiling()) return;
  // The snapshot feeds both the run and the messages in `compileDone`.
  compiling_ = chosenSettings().page;
  const QFileInfo playlist(QFile::decodeName(QByteArray::fromStdString(compiling_.listPath)));
  // A missing path, or one that is not a regular file, counts as size 0.
  const auto size = static_cast<std::uint64_t>(playlist.isFile() ? playlist.size() : 0);
  setCompiling(true);
  compileClock_.start();
  progressTimer_->start();
  // A tag reader is made only when tags are chosen; otherwise null is passed.
  compileRun_->start(compiling_, std::string(kQuilloraFooterStyle),
                     expectedReadBytes(compiling_, size),
                     compiling_.tags ? makeTagReader(platform_, TagCacheUse::Kept) : nullptr);
}

void MainWindow::showProgress() {
  // Nothing shows during the first `kQuietCompileMs` of a run.
  if (!compiling() || compileClock_.elapsed() < kQuietCompileMs) return;
  const double share = compileRun_->progress();
  // An unknown share shows a bar that only says the run goes on.
  progressBar_->setMaximum(share < 0 ? 0 : kProgressSteps);
  if (share >= 0) progressBar_->setValue(static_cast<int>(share * kProgressSteps));
  if (!progressBar_->isVisible()) {
    statusLine_->hide();
    progressBar_->show();
    cancelButton_->show();
  }
}

// A cancelled run gets only a status line; any other run gets a message box built from the
// snapshot.
void MainWindow::compileDone(const CompileResult& result, bool cancelled) {
  setCompiling(false);
  if (cancelled) {
    showStatus(tr("Compile cancelled; the page was left as it was."));
  } else {
    BoxMessage box = quilloraRunBox(compiling_, result, platform_);
    const bool finished = result.outcome == CompileOutcome::Finished;
    std::string details = finished ? quilloraDoneDetails(compiling_, result) : std::string();
    // Trouble with the tag cache never fails the page; it is told beside the result.
    if (const std::optional<std::string> warning = compileRun_->takeTagWarning()) {
      (finished ? details : box.text) += "\n\n" + *warning;
    }
    const MessageResult answer =
        finished ? desktop_.detailedMessageBox(box.text, details, box.title, box.style)
                 : desktop_.messageBox(box.text, box.title, box.style);
    if (finished && answer == MessageResult::OpenPage) {
      desktop_.openUrl(pageAddress(compiling_.savePath));
    }
  }
  // Emitted after every run, cancelled or not.
  emit compileFinished();
}

void MainWindow::setCompiling(bool running) {
  QWidget* const changing[] = {choosePlaylistButton_, recentButton_,        choosePageButton_,
                               colorRows_[0].button,  colorRows_[1].button, colorRows_[2].button,
                               colorRows_[3].button,  colorRows_[4].button, alignmentFrame_,
                               pageStyleOptions_[0],  pageStyleOptions_[1], compileButton_};
  // Read before disabling, since disabling the compile button moves focus away from it.
  const bool hadFocus = compileButton_->hasFocus();
  for (QWidget* control : changing) control->setEnabled(!running);
  // Start times and links reopen only under the Modern style, as their toggles require.
  startTimesBox_->setEnabled(!running && pageStyleOptions_[1]->isChecked());
  linksBox_->setEnabled(!running && pageStyleOptions_[1]->isChecked());
  tagsBox_->setEnabled(!running);
  cancelButton_->setEnabled(running);
  if (running) {
    setCursor(Qt::BusyCursor);  // the window still answers
    // Not to the next control, where Return would press what it is.
    if (hadFocus) focusHolder_->setFocus();
    return;
  }
  unsetCursor();
  progressTimer_->stop();
  // Focus on the cancel button or the holder, or none at all, returns to Compile once the run
  // ends.
  const bool cancelHadFocus = cancelButton_->hasFocus() || focusHolder_->hasFocus();
  progressBar_->hide();
  cancelButton_->hide();
  statusLine_->show();
  if (cancelHadFocus || QApplication::focusWidget() == nullptr) compileButton_->setFocus();
}

// Cancelling only asks the run to stop; true is returned without waiting for it to end.
bool MainWindow::mayEnd() {
  if (!compiling()) return true;
  if (desktop_.messageBox("A page is being compiled.\nStop it and close Quillora?", kQuilloraTitle,
                          MessageStyle::YesNoExclamation) != MessageResult::Yes) {
    return false;
  }
  compileRun_->cancel();
  return true;
}

void MainWindow::showStatus(const QString& text) {
  statusLine_->setText(text);
  statusTimer_->start();
}

// `windowFont_` is read when the returned function runs, not when it is made.
std::function<void(QWidget&)> MainWindow::inWindowFont() const {
  return [this](QWidget& window) { applyWindowFont(&window, windowFont_); };
}

void MainWindow::showPreview() {
  // `obtain` yields the existing preview or a new one, which gets the window font applied.
  PreviewWindow& preview = preview_.obtain(inWindowFont());
  preview.showLook(chosenSettings());
  preview.show();
  preview.raise();
  preview.activateWindow();
}

void MainWindow::followInPreview() {
  // Nothing happens when no preview window exists yet.
  if (PreviewWindow* preview = preview_.get()) preview->showLook(chosenSettings());
}

void MainWindow::showAbout() {
  AboutWindow& about = about_.obtain(inWindowFont(), desktop_);
  about.show();
  about.raise();
  about.activateWindow();
}

void MainWindow::showHelp() {
  HelpWindow& help = help_.obtain(inWindowFont(), desktop_);
  help.show();
  help.raise();
  help.activateWindow();
}

void MainWindow::endProgram() {
  if (mayEnd()) desktop_.endProgram();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Refusing to stop a running compile keeps every window open.
  if (!mayEnd()) {
    event->ignore();
    return;
  }
  // Preview, about, help: in this order, each only if it exists.
  if (PreviewWindow* preview = preview_.get()) preview->close();
  if (AboutWindow* about = about_.get()) about->close();
  if (HelpWindow* help = help_.get()) help->close();
  QWidget::closeEvent(event);
}

// For example, with Center checked, tabbing into Left moves focus to Center. Returning true
// swallows the original focus event.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Tabbing into an option group lands on the chosen option, as on the
  // classic desktop; Qt would take the first one.
  if (event->type() == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    const auto* option = qobject_cast<QAbstractButton*>(watched);
    QButtonGroup* group = option != nullptr ? option->group() : nullptr;
    QAbstractButton* chosen = group != nullptr ? group->checkedButton() : nullptr;
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && chosen != nullptr &&
        chosen != watched) {
      chosen->setFocus(reason);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A drag is accepted only when no compile runs and the drop holds a playlist.
  if (!compiling() && droppedPlaylist(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::optional<std::string> playlist = droppedPlaylist(event->mimeData());
  if (compiling() || !playlist) return;
  // The drop is accepted even when the file turns out unreadable; the message explains why nothing
  // changed.
  event->acceptProposedAction();
  if (!canRead(*playlist)) {
    desktop_.messageBox(*playlist + " does not exist.", kOpenPlaylistTitle,
                        MessageStyle::Exclamation);
    return;
  }
  takePlaylist(*playlist);
}

// Replaces any earlier tokens, so every click on the playlist label starts the sequence over.
void MainWindow::startDedication() { dedicationTokens_ = QStringLiteral("mote"); }

void MainWindow::addDedicationToken(const QString& token) { dedicationTokens_ += token; }

void MainWindow::checkDedication() {
  const PageSettings& colors = choices_.page;
  // The check needs the exact token sequence and a colour pattern: background, table and highlight
  // text all equal, and text equal to highlight.
  const bool plain = dedicationTokens_ == qText(kDedicationCode) &&
                     colors.bgColor == colors.tableColor &&
                     colors.tableColor == colors.hltextColor && colors.textColor == colors.hlColor;
  if (!plain) return;
  // Two specific colour texts pick the first message; any other colours that fit the pattern get
  // the second.
  if (colors.bgColor == "#3A7BD5" && colors.textColor == "#C4E1A9") {
    setWindowTitle(QStringLiteral("You Are My Everything"));
    desktop_.messageBox("I love you sweetheart... come over and cuddle with me!", "For Liralen",
                        MessageStyle::Plain);
    return;
  }
  setWindowTitle(QStringLiteral("Liralen + Tobb = <3"));
  desktop_.messageBox("Tobb loves Liralen", "All About Love", MessageStyle::Plain);
}

}  // namespace quillora
