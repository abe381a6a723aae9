/*
 * Carries out the desktop's message boxes, colour chooser, file choosers and address opening with
 * Qt, each shown over the active window. Every box and chooser holds a CursorPause while it waits,
 * so a busy cursor is lifted while the user answers and put back in the same stacking order
 * afterwards. The open and save choosers share chooseFile, which turns the core's filter text into
 * Qt name filters and the chosen path back into 8-bit text. openUrl starts xdg-open and returns at
 * once, reporting a refusal later from the process's signals, or falls back to QDesktopServices.
 */
#include "frontend/QtDesktop.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <vector>

#include "frontend/ColorNumbers.h"
#include "frontend/MessageBox.h"
#include "frontend/Text.h"

namespace quillora {

namespace {

// Lifts a busy cursor while a box or chooser waits for the user, and puts
// it back afterwards.
class CursorPause {
 public:
  CursorPause() {
    // Qt keeps override cursors on a stack, so this pops until none is left and records each one,
    // top first; a busy cursor set twice leaves two saved entries.
    while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
      saved_.push_back(*cursor);
      QGuiApplication::restoreOverrideCursor();
    }
  }
  ~CursorPause() {
    // Walking the saved list backwards sets the bottom cursor first and the top one last, which
    // rebuilds the stack as it was.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      QGuiApplication::setOverrideCursor(*it);
    }
  }
  // A copy would put the same cursors back a second time.
  CursorPause(const CursorPause&) = delete;
  CursorPause& operator=(const CursorPause&) = delete;

 private:
  std::vector<QCursor> saved_;
};

// "description|p1;p2|..." as Qt's name filters. The patterns go in a last
// pair of parentheses, which the chooser reads and hides, so that it shows
// each description exactly as given.
QStringList nameFilters(std::string_view filter) {
  QStringList filters;
  // An entry "Playlists|*.m3u;*.pls" becomes "Playlists (*.m3u *.pls)".
  for (const FileFilter& entry : parseFilterList(filter)) {
    QStringList patterns;
    for (const std::string& pattern : entry.patterns) patterns << qText(pattern);
    filters << QStringLiteral("%1 (%2)").arg(qText(entry.description), patterns.join(u' '));
  }
  return filters;
}

std::optional<std::string> chooseFile(QFileDialog::AcceptMode mode, std::string_view title,
                                      std::string_view filter, std::string_view startPath) {
  CursorPause pause;
  QFileDialog dialog(QApplication::activeWindow(), qText(title));
  dialog.setAcceptMode(mode);
  // The program tests for an existing file itself and asks its own question.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(nameFilters(filter));
  // An empty start path leaves the chooser in its own folder; otherwise the path is decoded from
  // local 8-bit file-name text and preselected.
  if (!startPath.empty())
    dialog.selectFile(
        QFile::decodeName(QByteArray(startPath.data(), static_cast<qsizetype>(startPath.size()))));
  // A cancelled or closed chooser gives no path, as does an accepted one with no file selected.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  // The path goes back to the local 8-bit file-name form the core works in.
  return QFile::encodeName(chosen.front()).toStdString();
}

}  // namespace

MessageResult QtDesktop::messageBox(std::string_view text, std::string_view title,
                                    MessageStyle style) {
  CursorPause pause;
  return showMessageBox(text, title, style, programTitle_, QApplication::activeWindow());
}

MessageResult QtDesktop::detailedMessageBox(std::string_view text, std::string_view details,
                                            std::string_view title, MessageStyle style) {
  CursorPause pause;
  return showMessageBox(text, title, style, programTitle_, QApplication::activeWindow(), details);
}

std::optional<std::int32_t> QtDesktop::chooseColor(std::string_view title, std::int32_t initial) {
  CursorPause pause;
  QColorDialog dialog(colorForNumber(initial, QGuiApplication::palette()),
                      QApplication::activeWindow());
  dialog.setWindowTitle(qText(title));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Only an accepted dialog yields a number; cancelling yields nullopt.
  return numberForColor(dialog.selectedColor());
}

std::optional<std::string> QtDesktop::chooseOpenFile(std::string_view title,
                                                     std::string_view filter,
                                                     std::string_view startPath) {
  return chooseFile(QFileDialog::AcceptOpen, title, filter, startPath);
}

std::optional<std::string> QtDesktop::chooseSaveFile(std::string_view title,
                                                     std::string_view filter,
                                                     std::string_view startPath) {
  return chooseFile(QFileDialog::AcceptSave, title, filter, startPath);
}

void QtDesktop::openUrl(std::string_view address) {
  // TolerantMode corrects common slips in the address rather than rejecting it.
  const QUrl url(qText(address), QUrl::TolerantMode);
  // The text is copied because the lambda runs later from the process's signals, after the viewed
  // string may be gone.
  const std::string said = std::string(address);
  const auto refused = [this, said](const QString& why) {
    messageBox(said + " could not be opened.\n" + stdText(why), "", MessageStyle::Exclamation);
  };
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  // Without xdg-open, QDesktopServices answers at once, so a refusal is shown before returning.
  if (opener.isEmpty()) {
    if (!QDesktopServices::openUrl(url)) {
      refused(QCoreApplication::translate("QtDesktop", "No program on this desktop opens it."));
    }
    return;
  }
  // Parented to the application so it outlives this call; one of the two handlers below deletes
  // it.
  auto* process = new QProcess(QCoreApplication::instance());
  const auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  // Only FailedToStart is handled here: a process that does not start emits no finished signal, so
  // this handler also deletes it, while other errors reach finished.
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, refused](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     refused(process->errorString());
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::finished, process,
                   [process, clock, refused](int code, QProcess::ExitStatus status) {
                     const bool failed = status != QProcess::NormalExit || code != 0;
                     // A failing end reported after kOpenWaitMs is ignored: xdg-open ending with
                     // code 3 after 2 s names the address in a box, the same ending after 20 s
                     // does not.
                     if (failed && clock->elapsed() < kOpenWaitMs) {
                       refused(QCoreApplication::translate(
                                   "QtDesktop", "xdg-open found no program for it (status %1).")
                                   .arg(code));
                     }
                     process->deleteLater();
                   });
  // The address goes as one argument, fully percent-encoded, with no shell in between.
  process->start(opener, {url.toString(QUrl::FullyEncoded)});
}

// The event loop ends with code 0 once control returns to it.
void QtDesktop::endProgram() { QCoreApplication::exit(0); }

}  // namespace quillora
