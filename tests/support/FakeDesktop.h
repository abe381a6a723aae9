// A desktop for tests: every chooser answers from a script, and every call
// (choosers, addresses, ending the program) is recorded in order, in the
// event list of the FakePlatform beside it, so boxes and choosers show in
// one order.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "support/FakePlatform.h"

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

class FakeDesktop : public Desktop {
 public:
  // Records its calls in `platform.events` ("color", "open", "save", "url",
  // "end"), beside the platform's "box".
  explicit FakeDesktop(FakePlatform& platform) : events_(platform.events) {}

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

  // What the program did.
  std::vector<ChooserCall> chooserCalls;
  std::vector<std::string> openedUrls;
  int endProgramCalls = 0;

 private:
  std::vector<std::string>& events_;
};

}  // namespace quillora::testing
