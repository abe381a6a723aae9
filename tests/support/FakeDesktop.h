// A desktop for tests: every box is written down, every question and
// chooser answers from a script, and every call (boxes, choosers, addresses,
// ending the program) is recorded in one list, in order.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "support/RecordedBoxes.h"

namespace quillora::testing {

// One call of a chooser, as the program made it.
struct ChooserCall {
  enum class Kind { Color, Open, Save };
  Kind kind = Kind::Color;
  std::int32_t initialColor = 0;  // Color
  std::string title;              // all three
  std::string filter;             // Open, Save
  std::string startPath;          // Open, Save
  bool operator==(const ChooserCall&) const = default;
};

class FakeDesktop : public Desktop, public RecordedBoxes {
 public:
  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override;
  // Written down as a box, and its details in `details`.
  MessageResult detailedMessageBox(std::string_view text, std::string_view details,
                                   std::string_view title, MessageStyle style) override;
  std::optional<std::int32_t> chooseColor(std::string_view title, std::int32_t initial) override;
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

  // What the program did: "box", "color", "open", "save", "url" and "end", in order.
  std::vector<std::string> events;
  std::vector<ChooserCall> chooserCalls;
  std::vector<std::string> openedUrls;
  std::vector<std::string> details;  // of each detailed box
  int endProgramCalls = 0;
};

}  // namespace quillora::testing
