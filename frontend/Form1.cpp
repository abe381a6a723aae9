/*
 * Builds and drives the main window. Its controls are placed in twips, filled from the settings
 * file at construction, and read back into SettingsValues whenever settings are saved or a page is
 * compiled. The path labels, colour rows and alignment options are the window's only state:
 * settingsFromControls() and applySettings() convert between them and the file's values, so the
 * two must change together. Button handlers open platform dialogs and store the chosen path or
 * colour in the labels and swatches. The preview, about and help windows are created on first use
 * and kept, so closing the main window closes them too. Clicks on certain labels build up a token
 * string that is compared with a fixed code.
 */
#include "frontend/Form1.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>

#include "compiler/CompilePage.h"
#include "compiler/PageMarkup.h"
#include "compiler/PageSettings.h"
#include "frontend/ColorLabel.h"
#include "frontend/Form2.h"
#include "frontend/FormAbout.h"
#include "frontend/FormFont.h"
#include "frontend/FormHelp.h"
#include "frontend/Text.h"
#include "frontend/Twips.h"
#include "platform/DesktopPlatform.h"

namespace quillora {

namespace {

// Makes a named child button placed in twips. autoDefault is off, so a button that has the focus
// does not become the default button.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  placeInTwips(button, left, top, width, height);
  return button;
}

// These labels also hold values (paths and hex colour texts) that settingsFromControls() later
// reads back as text.
ColorLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                      int width, int height) {
  auto* label = new ColorLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setText(caption);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  placeInTwips(label, left, top, width, height);
  return label;
}

// A busy cursor for as long as it lives.
class BusyCursor {
 public:
  // Pushed here and popped in the destructor, so the cursor is restored even if the guarded call
  // throws.
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

Form1::Form1(DesktopPlatform& platform, QWidget* parent) : QWidget(parent), platform_(platform) {
  // The controls must exist first: loadSettings() reads their start state as the defaults for any
  // line the file lacks.
  createControls();
  loadSettings();
}

Form1::~Form1() {
  // Windows still there when the program ends go without close handling.
  delete preview_;
  delete about_;
  delete help_;
}

Form2* Form1::previewWindow() const { return preview_; }
FormAbout* Form1::aboutWindow() const { return about_; }
FormHelp* Form1::helpWindow() const { return help_; }

void Form1::createControls() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(tr("Quillora"));
  setFont(formFont());
  // 4920 x 3210 twips is about 3.4 x 2.2 inches at 1440 twips per inch.
  setClientSizeInTwips(this, 4920, 3210);
  createPathRows();
  createColorFrame();
  createAlignmentFrame();
  createButtons();
  // Tab order and handlers come last because they refer to widgets from every create step; run
  // earlier, they would see null pointers.
  arrangeTabOrder();
  connectHandlers();
  // The hidden button holds the focus, so no visible control shows a mark.
  command3_->setFocus();
}

void Form1::createPathRows() {
  lblFile_ = makeLabel(this, "lblFile", QString(), 120, 120, 3495, 255);
  // Eliding in the middle keeps the file name at the end visible when a long path does not fit.
  lblFile_->setElideMode(Qt::ElideMiddle);
  btnFile_ = makeButton(this, "btnFile", tr("Choose &List"), 3720, 120, 1095, 255);
  lblSave_ = makeLabel(this, "lblSave", QString(), 120, 480, 3495, 255);
  lblSave_->setElideMode(Qt::ElideMiddle);
  command2_ = makeButton(this, "Command2", tr("S&ave As"), 3720, 480, 1095, 255);
}

void Form1::createColorFrame() {
  frame1_ = new QGroupBox(tr("Webpage Color Settings"), this);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  placeInTwips(frame1_, 120, 840, 2895, 2055);

  struct RowLayout {
    const char* label;
    QString placeholder;
    const char* swatch;
    const char* button;
    QString caption;
  };
  const RowLayout layouts[5] = {
      {"lblBg", qText(kBackgroundPlaceholder), "rgb1", "btnBg", tr("&Background")},
      {"lblText", qText(kTextPlaceholder), "rgb2", "btnTxt", tr("Text")},
      {"lblTable", qText(kTablePlaceholder), "rgb3", "btnTable", tr("Table BG")},
      {"lblHl", qText(kHighlightPlaceholder), "rgb4", "btnHl", tr("Highlight BG")},
      {"lblHltext", qText(kHighlightTextPlaceholder), "rgb5", "btnHltext", tr("Highlight Text")},
  };
  // The five layouts pair with rows_ by index, so rows_ must not hold more than five rows. Rows
  // are 360 twips apart from 240; the fifth row (i = 4) sits at 240 + 1440 = 1680.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const RowLayout& layout = layouts[i];
    const int top = 240 + 360 * static_cast<int>(i);
    ColorRow& row = rows_[i];
    row.label =
        makeLabel(frame1_, layout.label, layout.placeholder, 120, top, kColorLabelWidth, 255);
    row.swatch = makeLabel(frame1_, layout.swatch, QString(), 1200, top, 375, 255);
    // A swatch paints its back colour; it starts as the button face colour until loaded settings
    // or a colour choice replace it.
    row.swatch->setOpaque(true);
    row.swatch->setBackColor(kButtonFaceColor);
    row.button = makeButton(frame1_, layout.button, layout.caption, 1680, top, 1095, 255);
  }
}

void Form1::createAlignmentFrame() {
  frame2_ = new QGroupBox(tr("Table Alignment"), this);
  frame2_->setObjectName(QStringLiteral("Frame2"));
  placeInTwips(frame2_, 3120, 840, 1695, 1095);
  optTable_ = new QButtonGroup(this);
  optTable_->setObjectName(QStringLiteral("optTable"));
  const QString captions[3] = {tr("Left"), tr("Center"), tr("Right")};
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(captions[i], frame2_);
    option->setObjectName(QStringLiteral("optTable_%1").arg(i));
    placeInTwips(option, 120, 240 + 240 * i, 1095, 255);
    // The button ids 0 to 2 match the positions in options_ and in SettingsValues::alignment.
    optTable_->addButton(option, i);
    // The filter redirects tab focus to the checked option; see eventFilter().
    option->installEventFilter(this);
    options_[static_cast<std::size_t>(i)] = option;
  }
  // Center is the start state that loadSettings() uses when the file sets no alignment.
  options_[1]->setChecked(true);
}

void Form1::createButtons() {
  command1_ = makeButton(this, "Command1", tr("E&xit"), 3120, 2040, 495, 255);
  btnHelp_ = makeButton(this, "btnHelp", tr("Help"), 3600, 2040, 495, 255);
  btnAbout_ = makeButton(this, "btnAbout", tr("About"), 4080, 2040, 735, 255);
  command4_ = makeButton(this, "Command4", tr("&Preview Colors"), 3120, 2280, 1695, 255);
  btnSet_ = makeButton(this, "btnSet", tr("&Save Settings"), 3120, 2520, 1695, 255);
  btnCompile_ = makeButton(this, "btnCompile", tr("&Compile"), 3120, 2760, 1695, 375);
  label1_ = makeLabel(this, "Label1", tr("Version %1").arg(qText(kVersion)), 120, 2930, 2055, 255);
  // Below the client area's bottom edge: never seen, first in the tab order.
  command3_ = makeButton(this, "Command3", QStringLiteral("Command3"), 1320, 3840, 855, 375);
}

void Form1::arrangeTabOrder() {
  const QWidget* order[] = {command3_,       btnFile_,        command2_,       rows_[0].button,
                            rows_[1].button, rows_[2].button, rows_[3].button, rows_[4].button,
                            options_[0],     options_[1],     options_[2],     command1_,
                            btnHelp_,        btnAbout_,       command4_,       btnSet_,
                            btnCompile_};
  // Chains consecutive pairs, so the 17 widgets take 16 calls. The labels and swatches are left
  // out of the chain.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    QWidget::setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
  }
}

void Form1::connectHandlers() {
  connect(btnFile_, &QPushButton::clicked, this, [this] { choosePlaylist(); });
  connect(command2_, &QPushButton::clicked, this, [this] { choosePage(); });
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // i is captured by value, so each button keeps its own row index.
    connect(rows_[i].button, &QPushButton::clicked, this, [this, i] { chooseColor(i); });
  }
  connect(command4_, &QPushButton::clicked, this, [this] { showPreview(); });
  connect(btnSet_, &QPushButton::clicked, this, [this] { saveSettings(); });
  connect(btnCompile_, &QPushButton::clicked, this, [this] { compile(); });
  connect(command1_, &QPushButton::clicked, this, [this] { endProgram(); });
  connect(btnHelp_, &QPushButton::clicked, this, [this] { showHelp(); });
  connect(btnAbout_, &QPushButton::clicked, this, [this] { showAbout(); });
  // The hidden dedication.
  connect(lblFile_, &ColorLabel::clicked, this, [this] { startDedication(); });
  connect(rows_[0].label, &ColorLabel::clicked, this,
          [this] { addDedicationToken(QStringLiteral("ux")); });
  // Only these label clicks and the two above add tokens; the order of clicks decides the string.
  connect(rows_[3].swatch, &ColorLabel::clicked, this,
          [this] { addDedicationToken(QStringLiteral("qi")); });
  // The version label both adds the last token and triggers the check, so the sequence has to end
  // with this click.
  connect(label1_, &ColorLabel::clicked, this, [this] {
    addDedicationToken(QStringLiteral("lantern"));
    checkDedication();
  });
}

void Form1::loadSettings() {
  // Lines are applied over the start state; reading stops silently at a bad
  // line, and the lines before it stay applied.
  SettingsValues values = settingsFromControls();
  readSettings(platform_, settingsFileFor(platform_), values, SwatchLines::Apply);
  applySettings(values);
}

// Captures every control the settings file covers. The colour values are the rows' label texts,
// not their swatches, and both are stored.
SettingsValues Form1::settingsFromControls() const {
  SettingsValues values;
  values.listPath = stdText(lblFile_->text());
  values.savePath = stdText(lblSave_->text());
  values.bgColor = stdText(rows_[0].label->text());
  values.textColor = stdText(rows_[1].label->text());
  values.tableColor = stdText(rows_[2].label->text());
  values.hlColor = stdText(rows_[3].label->text());
  values.hltextColor = stdText(rows_[4].label->text());
  for (std::size_t i = 0; i < rows_.size(); ++i) values.swatches[i] = rows_[i].swatch->backColor();
  // One flag per option, so the file can hold any combination, including none set.
  for (std::size_t i = 0; i < options_.size(); ++i) values.alignment[i] = options_[i]->isChecked();
  return values;
}

// The inverse of settingsFromControls(), applying each field to the same control it was read from.
void Form1::applySettings(const SettingsValues& values) {
  lblFile_->setText(qText(values.listPath));
  lblSave_->setText(qText(values.savePath));
  rows_[0].label->setText(qText(values.bgColor));
  rows_[1].label->setText(qText(values.textColor));
  rows_[2].label->setText(qText(values.tableColor));
  rows_[3].label->setText(qText(values.hlColor));
  rows_[4].label->setText(qText(values.hltextColor));
  for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].swatch->setBackColor(values.swatches[i]);
  // The file may leave no option set, which an exclusive group cannot.
  optTable_->setExclusive(false);
  // Setting all three with exclusivity off keeps a later true from unchecking an earlier one in
  // the middle of the loop.
  for (std::size_t i = 0; i < options_.size(); ++i) options_[i]->setChecked(values.alignment[i]);
  // Turning exclusivity back on does not change the current checks, even if none or several are
  // set.
  optTable_->setExclusive(true);
}

// Tests whether the path exists by opening it. Any FileError counts as absent; other exceptions
// pass through to the caller.
bool Form1::canRead(const std::string& path) {
  try {
    platform_.openForReading(path);
    return true;
  } catch (const FileError&) {
    return false;
  }
}

void Form1::choosePlaylist() {
  std::optional<std::string> chosen =
      platform_.chooseOpenFile(kOpenPlaylistTitle, kPlaylistFilter, stdText(lblFile_->text()));
  if (!chosen) return;  // Cancel: the path stays as it was
  // Only a readable choice is taken at once; otherwise the user is warned and asked once more.
  if (canRead(*chosen)) {
    lblFile_->setText(qText(*chosen));
    return;
  }
  platform_.messageBox(*chosen + " does not exist.", kOpenPlaylistTitle, MessageStyle::Exclamation);
  // One more chance, taken without a further test.
  chosen = platform_.chooseOpenFile(kOpenPlaylistTitle, kPlaylistFilter, *chosen);
  if (chosen) lblFile_->setText(qText(*chosen));
}

void Form1::choosePage() {
  std::optional<std::string> chosen =
      platform_.chooseSaveFile("", kPageFilter, stdText(lblSave_->text()));
  if (!chosen) return;  // Cancel: the path stays as it was
  // Here the test works the other way: a readable file already exists, so it has to be confirmed
  // before it replaces the saved path.
  if (!canRead(*chosen)) {
    lblSave_->setText(qText(*chosen));
    return;
  }
  const MessageResult answer =
      platform_.messageBox(*chosen + " already exists.\rDo you want to replace it?", "Save As",
                           MessageStyle::YesNoExclamation);
  // On No, the dialog reopens once, starting at the rejected path; whatever is then picked is
  // taken, even an existing file.
  if (answer == MessageResult::Yes) {
    lblSave_->setText(qText(*chosen));
    return;
  }
  // One more chance, taken without a further test or prompt.
  chosen = platform_.chooseSaveFile("", kPageFilter, *chosen);
  if (chosen) lblSave_->setText(qText(*chosen));
}

void Form1::chooseColor(std::size_t row) {
  ColorRow& colorRow = rows_[row];
  // The dialog starts from the swatch's current colour number.
  const std::optional<std::int32_t> chosen = platform_.chooseColor(colorRow.swatch->backColor());
  if (!chosen) return;  // Cancel: the row stays as it was
  // The swatch gets the colour number, and the label gets '#' followed by hex text made from that
  // number's decimal string; both are saved later.
  colorRow.swatch->setBackColor(*chosen);
  colorRow.label->setText(QLatin1Char('#') + qText(colorToHex(std::to_string(*chosen))));
}

void Form1::saveSettings() {
  try {
    // The values come from the controls as they are now, not from what was loaded.
    writeSettings(platform_, settingsFileFor(platform_), settingsFromControls());
  } catch (const FileError& error) {
    // The earlier file stays as it was; the program goes on.
    platform_.messageBox(stdText(tr("The settings could not be saved.")) + "\n" + error.what(),
                         kQuilloraTitle, MessageStyle::Exclamation);
  }
}

void Form1::compile() {
  const PageSettings settings = settingsFromControls().pageSettings();
  std::string failure;
  CompileOutcome outcome;
  {
    BusyCursor busy;
    outcome = compilePage(settings, kQuilloraFooterStyle, platform_, &failure);
  }
  // Only a failure is reported; success is silent.
  if (outcome == CompileOutcome::Failed) {
    platform_.messageBox("The page could not be made.\n" + failure, kQuilloraTitle,
                         MessageStyle::Critical);
  }
}

void Form1::showPreview() {
  if (preview_ == nullptr) {
    Form2::Swatches swatches;
    // The preview keeps pointers to the live swatches and reads their colours each time it copies,
    // not a snapshot.
    for (std::size_t i = 0; i < rows_.size(); ++i) swatches[i] = rows_[i].swatch;
    preview_ = new Form2(swatches);
  }
  preview_->show();
  preview_->raise();
  preview_->activateWindow();
  // Also here, for desktops that refuse to hand over the activation.
  preview_->copyColors();
}

void Form1::showAbout() {
  // Created once and then shown again on later clicks; the window's own Close button only hides
  // it.
  if (about_ == nullptr) about_ = new FormAbout(platform_);
  about_->show();
  about_->raise();
  about_->activateWindow();
}

void Form1::showHelp() {
  if (help_ == nullptr) help_ = new FormHelp(platform_);
  help_->show();
  help_->raise();
  help_->activateWindow();
}

// Ending the program goes through the platform, not through closing this widget.
void Form1::endProgram() { platform_.endProgram(); }

void Form1::closeEvent(QCloseEvent* event) {
  // Preview, about, help: in this order, each only if it exists.
  if (preview_ != nullptr) preview_->close();
  if (about_ != nullptr) about_->close();
  if (help_ != nullptr) help_->close();
  QWidget::closeEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  // Tabbing into the alignment group lands on the chosen option, as on the
  // classic desktop; Qt would take the first one.
  if (event->type() == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    QAbstractButton* chosen = optTable_->checkedButton();
    // For example, with Right checked, tabbing onto Left moves the focus on to Right. Returning
    // true swallows the event meant for Left. When the focus then reaches Right, chosen equals
    // watched, so there is no loop.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && chosen != nullptr &&
        chosen != watched) {
      chosen->setFocus(reason);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Clicking the file label restarts the string; the other clicks only append, so a sequence has to
// begin here.
void Form1::startDedication() { dedicationTokens_ = QStringLiteral("mote"); }

void Form1::addDedicationToken(const QString& token) { dedicationTokens_ += token; }

void Form1::checkDedication() {
  const QString background = rows_[0].label->text();
  const QString text = rows_[1].label->text();
  const QString table = rows_[2].label->text();
  const QString highlight = rows_[3].label->text();
  const QString highlightText = rows_[4].label->text();
  // The tokens must match the code exactly, and the colour texts must pair up: background, table
  // and highlight text alike, and text alike with highlight.
  const bool plain = dedicationTokens_ == qText(kDedicationCode) && background == table &&
                     table == highlightText && text == highlight;
  if (!plain) return;
  // The comparison is exact and case-sensitive, so only these two colour texts choose the first
  // message; any other matching pattern gets the second.
  if (background == QLatin1String("#3A7BD5") && text == QLatin1String("#C4E1A9")) {
    setWindowTitle(QStringLiteral("You Are My Everything"));
    platform_.messageBox("I love you sweetheart... come over and cuddle with me!", "For Liralen",
                         MessageStyle::Plain);
    return;
  }
  setWindowTitle(QStringLiteral("Liralen + Tobb = <3"));
  platform_.messageBox("Tobb loves Liralen", "All About Love", MessageStyle::Plain);
}

}  // namespace quillora
