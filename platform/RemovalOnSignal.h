// Removal of named temporary files when a signal ends the process, for file
// systems on which a file must have a name while it is written.
#pragma once

#include <string_view>

namespace quillora {

// Marks a file for removal while the object lives. The folder's descriptor
// must stay open as long as the mark.
class RemovalOnSignal {
 public:
  RemovalOnSignal(int folder, std::string_view name);
  ~RemovalOnSignal();
  RemovalOnSignal(const RemovalOnSignal&) = delete;
  RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

 private:
  int slot_;  // -1 when every slot was taken: the file is left to a later sweep
};

// On each signal that ends the process by default and still has its default
// action, removes the marked files, then lets the signal end the process as
// it would have. Signals that are ignored or handled elsewhere stay so.
void removeMarkedFilesOnSignals();

}  // namespace quillora
