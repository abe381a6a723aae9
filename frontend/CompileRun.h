// One compile run of the window, on a thread of its own so the window keeps
// answering: it can be asked how far it has come and to stop, and it tells
// the window's thread when it is over.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "compiler/CompilePage.h"
#include "compiler/tags/TagReader.h"
#include "frontend/WatchedFiles.h"

namespace quillora {

class CompileRun : public QObject {
  Q_OBJECT

 public:
  explicit CompileRun(FileAccess& files, QObject* parent = nullptr);
  // A run still going is stopped, and waited for.
  ~CompileRun() override;

  // Starts compiling `settings` unless a run is going. `expectedBytes` is
  // what the run will read in all: the playlist's size times its passes
  // through it (0 when it is not known). `tags`, when given, reads the music
  // files' tags for the run.
  void start(const PageSettings& settings, std::string footerStyle, std::uint64_t expectedBytes,
             std::unique_ptr<TagReader> tags = nullptr);
  bool running() const { return worker_.joinable(); }

  // Asks the run to stop at once; finished() follows with `cancelled` set.
  void cancel();
  // What the last run's tag reading warns of (its cache), once.
  std::optional<std::string> takeTagWarning() { return std::exchange(tagWarning_, std::nullopt); }
  // The share of the playlist read, from 0 to 1, or -1 while it is not known.
  double progress() const;

 signals:
  // On the window's thread, once the run is over.
  void finished(const quillora::CompileResult& result, bool cancelled);

 private:
  void finish();

  FileAccess& files_;
  std::unique_ptr<WatchedFiles> watched_;
  std::uint64_t expectedBytes_ = 0;
  CompileResult result_;
  std::unique_ptr<TagReader> tags_;
  std::optional<std::string> tagWarning_;
  std::thread worker_;
};

// The bytes a run of `settings` reads from a playlist of `playlistBytes`:
// a page with totals above its rows reads the playlist twice.
std::uint64_t expectedReadBytes(const PageSettings& settings, std::uint64_t playlistBytes);

}  // namespace quillora
