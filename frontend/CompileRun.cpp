/*
 * Runs one page compile on a worker thread so the window keeps answering. start() makes a fresh
 * WatchedFiles, clears the old result and tag warning, and starts a thread that calls compilePage
 * and then queues finish() onto this object's thread. finish() joins the thread and emits
 * finished(). running() is true from start() until that join, so progress() and cancel() only act
 * in that span.
 */
#include "frontend/CompileRun.h"

#include <algorithm>

#include "compiler/pages/StyledPage.h"

namespace quillora {

CompileRun::CompileRun(FileAccess& files, QObject* parent) : QObject(parent), files_(files) {}

CompileRun::~CompileRun() {
  if (!worker_.joinable()) return;
  watched_->cancel();
  worker_.join();
}

void CompileRun::start(const PageSettings& settings, std::string footerStyle,
                       std::uint64_t expectedBytes, std::unique_ptr<TagReader> tags) {
  if (running()) return;
  watched_ = std::make_unique<WatchedFiles>(files_);
  expectedBytes_ = expectedBytes;
  result_ = {};
  tags_ = std::move(tags);
  tagWarning_.reset();
  worker_ = std::thread([this, settings, footerStyle = std::move(footerStyle)] {
    result_ = compilePage(settings, footerStyle, *watched_, NamedBy::User, tags_.get());
    if (tags_) tagWarning_ = tags_->takeWarning();
    // Told on the window's thread; dropped if this object is gone by then.
    QMetaObject::invokeMethod(
        this, [this] { finish(); }, Qt::QueuedConnection);
  });
}

void CompileRun::cancel() {
  if (running()) watched_->cancel();
}

double CompileRun::progress() const {
  if (!running() || expectedBytes_ == 0) return -1;
  // The ratio is clamped, so a run that reads more than expected still shows 1: for example, 1,500
  // bytes read of 1,000 expected gives 1.
  return std::min(1.0,
                  static_cast<double>(watched_->bytesRead()) / static_cast<double>(expectedBytes_));
}

void CompileRun::finish() {
  worker_.join();
  // A run stopped after its last write still finished: its page is there.
  const bool cancelled = watched_->cancelled() && result_.outcome == CompileOutcome::Failed;
  emit finished(result_, cancelled);
}

std::uint64_t expectedReadBytes(const PageSettings& settings, std::uint64_t playlistBytes) {
  // For example, a 1,000-byte playlist on a page with totals gives 2,000.
  return needsTotals(settings.style) ? 2 * playlistBytes : playlistBytes;
}

}  // namespace quillora
