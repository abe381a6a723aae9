// Message boxes as a fake shows them: written down, and Yes/No questions
// answered from a script.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageBoxes.h"

namespace quillora::testing {

struct RecordedBox {
  std::string text;
  std::string title;
  MessageStyle style;
  bool operator==(const RecordedBox&) const = default;
};

// Held by each fake that shows boxes, whose messageBox() calls show().
struct RecordedBoxes {
  std::vector<RecordedBox> boxes;
  // For boxes with a choice, taken from the front; then No for Yes/No, OK
  // for OK/Open Page.
  std::deque<MessageResult> answers;

  MessageResult show(std::string_view text, std::string_view title, MessageStyle style) {
    boxes.push_back({std::string(text), std::string(title), style});
    if (style == MessageStyle::PlainOpenPage && answers.empty()) return MessageResult::Ok;
    if (style != MessageStyle::YesNoExclamation && style != MessageStyle::PlainOpenPage) {
      return MessageResult::Ok;
    }
    if (answers.empty()) return MessageResult::No;
    const MessageResult answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> result;
    for (const RecordedBox& box : boxes) result.push_back(box.text);
    return result;
  }
};

// Boxes shown to no one: each is written down.
class FakeBoxes final : public MessageBoxes, public RecordedBoxes {
 public:
  MessageResult messageBox(std::string_view text, std::string_view title,
                           MessageStyle style) override {
    return show(text, title, style);
  }
};

}  // namespace quillora::testing
