// A playlist line that a reader cannot take apart.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quillora {

// The message names the line.
class PlaylistError : public std::runtime_error {
 public:
  PlaylistError(std::uint64_t lineNumber, const std::string& reason)
      : std::runtime_error("playlist line " + std::to_string(lineNumber) + ": " + reason),
        lineNumber_(lineNumber),
        reason_(reason) {}
  std::uint64_t lineNumber() const { return lineNumber_; }
  // Why the line cannot be taken apart, for those who name the line themselves.
  const std::string& reason() const { return reason_; }

 private:
  std::uint64_t lineNumber_;
  std::string reason_;
};

}  // namespace quillora
