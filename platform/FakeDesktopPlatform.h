// A desktop platform for tests: every chooser answers from a script, and
// every call (choosers, message boxes, addresses, ending the program) is
// recorded in order. Message boxes, Yes/No answers, files and file faults
// work as in FakePlatform.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/DesktopPlatform.h"
#include "platform/FakePlatform.h"

namespace quillora {

// One call of a chooser, as the program made it.
struct ChooserCall {
  enum class Kind { Color, Open, Save };
  Kind kind = Kind::Color;
  std::int32_t initialColor = 0;  // Color
  std::string title;              // Open, Save
  std::string filter;             // Open, Save
  std::string startPath;          // Open, Save
  bool operator==(const ChooserCall&) const = default;
};

class FakeDesktopPlatform : public FakePlatform, public DesktopPlatform {
 public:
  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override;
  std::optional<std::int32_t> chooseColor(std::int32_t initial) override;
  std::optional<std::string> chooseOpenFile(std::string_view title, std::string_view filter,
                                            std::string_view startPath) override;
  std::optional<std::string> chooseSaveFile(std::string_view title, std::string_view filter,
                                            std::string_view startPath) override;
  void openUrl(std::string_view address) override;
  void endProgram() override;

  // Script: one answer per chooser call, taken from the front; an empty
  // optional is Cancel, and so is a call with no answer left.
  std::deque<std::optional<std::int32_t>> colorAnswers;
  std::deque<std::optional<std::string>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;

  // What the program did.
  std::vector<ChooserCall> chooserCalls;
  std::vector<std::string> openedUrls;
  int endProgramCalls = 0;
  // Every call in order, one word each: "color", "open", "save", "box",
  // "url", "end".
  std::vector<std::string> events;
};

}  // namespace quillora
