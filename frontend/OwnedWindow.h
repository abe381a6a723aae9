// The owner of one secondary window of the main window: made on first use
// and kept while hidden. The window's close box discards it (the window asks
// Qt to delete it once the close is handled); the owner lets go of it then.
// An owner that ends first deletes its window at once, without close
// handling.
#pragma once

#include <QObject>
#include <memory>
#include <utility>

namespace quillora {

template <typename Window>
class OwnedWindow {
 public:
  OwnedWindow() = default;
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;
  ~OwnedWindow() { QObject::disconnect(letGo_); }

  // The window while it exists, else nullptr.
  Window* get() const { return window_.get(); }

  // The window, made from `arguments` and handed to `prepare` when there is
  // none.
  template <typename Prepare, typename... Arguments>
  Window& obtain(Prepare&& prepare, Arguments&&... arguments) {
    if (!window_) {
      window_ = std::make_unique<Window>(std::forward<Arguments>(arguments)...);
      prepare(*window_);
      letGo_ = QObject::connect(window_.get(), &QObject::destroyed,
                                [this] { static_cast<void>(window_.release()); });
    }
    return *window_;
  }

 private:
  std::unique_ptr<Window> window_;
  QMetaObject::Connection letGo_;
};

}  // namespace quillora
