#include "fastcompile/Console.h"

#include <cmath>

#include "platform/PathText.h"

namespace quillora {

namespace {
constexpr auto kMoment = std::chrono::seconds(1);
constexpr auto kRefresh = std::chrono::milliseconds(100);
// Longest playlist name the progress line shows, so it keeps to one line.
constexpr std::size_t kShownName = 40;
}  // namespace

Console::Console(std::ostream& out, std::ostream& err, bool terminal)
    : out_(out), err_(err), terminal_(terminal), start_(std::chrono::steady_clock::now()) {}

Console::~Console() { clearProgress(); }

void Console::write(std::ostream& stream, std::string_view prefix, std::string_view line) {
  clearProgress();
  // Names may hold line breaks; each line stays one line.
  stream << prefix << escapedControls(line) << '\n';
  stream.flush();
  // A line that cannot be written (a closed pipe) is lost; the run goes on.
  stream.clear();
}

void Console::say(std::string_view line) { write(out_, "", line); }

void Console::fail(std::string_view line) { write(err_, "brisko: ", line); }

void Console::progress(std::size_t done, std::size_t total, std::string_view name,
                       double fraction) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < kMoment || (shown_ && now - lastShown_ < kRefresh)) return;
  lastShown_ = now;
  if (name.size() > kShownName) name = name.substr(name.size() - kShownName);
  std::string line = "\r\033[Kbrisko: ";
  if (total > 1) line += std::to_string(done + 1) + " of " + std::to_string(total) + ", ";
  line += escapedControls(name) + " " +
          std::to_string(static_cast<int>(std::floor(std::min(fraction, 1.0) * 100))) + "%";
  err_ << line;
  err_.flush();
  err_.clear();
  shown_ = true;
}

void Console::clearProgress() {
  if (!shown_) return;
  err_ << "\r\033[K";
  err_.flush();
  err_.clear();
  shown_ = false;
}

void Console::restartClock() { start_ = std::chrono::steady_clock::now(); }

}  // namespace quillora
