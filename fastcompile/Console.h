// Where a run with arguments talks: findings and -v lines on standard
// output, failures on standard error, and a progress line on standard error
// when it is a terminal and the work takes more than a moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace quillora {

class Console {
 public:
  // `terminal`: whether standard error is a terminal that may show progress.
  Console(std::ostream& out, std::ostream& err, bool terminal);
  ~Console();

  void say(std::string_view line);   // standard output
  void fail(std::string_view line);  // "brisko: " + line on standard error

  // The work in hand: `done` of `total` playlists, the current one named,
  // `fraction` of it read. Shown once a second has passed, at most ten
  // times a second.
  void progress(std::size_t done, std::size_t total, std::string_view name, double fraction);
  // Removes the progress line.
  void clearProgress();
  // Starts the clock again: a watch's remake is a new piece of work.
  void restartClock();

 private:
  void write(std::ostream& stream, std::string_view prefix, std::string_view line);

  std::ostream& out_;
  std::ostream& err_;
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastShown_;
};

}  // namespace quillora
