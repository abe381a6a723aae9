/*
 * Implements the scripted desktop. Each call appends its event name to `events` before doing its
 * work. Chooser calls are recorded with their arguments and answered from the front of their
 * script queue, and message boxes are answered by `show`.
 */
#include "support/FakeDesktop.h"

namespace quillora::testing {

namespace {

// An empty queue answers as Cancel. Otherwise the front answer, which may itself be an empty
// optional, is removed and returned, so three calls on a two-entry script give both entries and
// then nothing.
template <typename T>
std::optional<T> takeAnswer(std::deque<std::optional<T>>& answers) {
  if (answers.empty()) return std::nullopt;
  std::optional<T> answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

MessageResult FakeDesktop::messageBox(std::string_view text, std::string_view title,
                                      MessageStyle style) {
  // The box's result comes from `show`.
  events.emplace_back("box");
  return show(text, title, style);
}

MessageResult FakeDesktop::detailedMessageBox(std::string_view text, std::string_view details_,
                                              std::string_view title, MessageStyle style) {
  // Details are kept first and the box then goes through messageBox, so a detailed box adds one
  // "box" event like a plain one, and `details` holds entries only for detailed boxes.
  details.emplace_back(details_);
  return messageBox(text, title, style);
}

std::optional<std::int32_t> FakeDesktop::chooseColor(std::string_view title, std::int32_t initial) {
  events.emplace_back("color");
  ChooserCall call;
  call.kind = ChooserCall::Kind::Color;
  call.initialColor = initial;
  call.title = title;
  chooserCalls.push_back(call);
  return takeAnswer(colorAnswers);
}

std::optional<std::string> FakeDesktop::chooseOpenFile(std::string_view title,
                                                       std::string_view filter,
                                                       std::string_view startPath) {
  events.emplace_back("open");
  // Open and save calls leave initialColor at 0; only colour calls set it.
  chooserCalls.push_back({ChooserCall::Kind::Open, 0, std::string(title), std::string(filter),
                          std::string(startPath)});
  return takeAnswer(openAnswers);
}

std::optional<std::string> FakeDesktop::chooseSaveFile(std::string_view title,
                                                       std::string_view filter,
                                                       std::string_view startPath) {
  events.emplace_back("save");
  chooserCalls.push_back({ChooserCall::Kind::Save, 0, std::string(title), std::string(filter),
                          std::string(startPath)});
  return takeAnswer(saveAnswers);
}

void FakeDesktop::openUrl(std::string_view address) {
  events.emplace_back("url");
  openedUrls.emplace_back(address);
}

void FakeDesktop::endProgram() {
  events.emplace_back("end");
  // Ending is only counted, so the test keeps running after the program asks to end.
  ++endProgramCalls;
}

}  // namespace quillora::testing
