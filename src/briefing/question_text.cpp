// The question-and-answer texts; see question_text.h.
#include "briefing/question_text.h"

#include <algorithm>

namespace orlu::briefing {

namespace {

constexpr char kCloseCode = 1;  // "]"
constexpr char kOpenCode = 2;   // "["
constexpr char kHashCode = 4;   // "#"
constexpr char kPercentCode = 5;

}  // namespace

// The stored bytes 2, "a", 1, "[" come out as `[a]\[`: codes turn into bare characters, and
// literal ones get the backslash that tells them apart on the way back.
std::string QuestionDisplayText(std::string_view stored) {
  std::string shown;
  shown.reserve(stored.size() + stored.size() / 8);
  for (const char c : stored) {
    switch (c) {
      case kCloseCode:
        shown += ']';
        break;
      case kOpenCode:
        shown += '[';
        break;
      case kHashCode:
        shown += '#';
        break;
      case kPercentCode:
        shown += '%';
        break;
      // Shown as an escape because QuestionStoredText drops a bare carriage return, which would
      // lose the byte.
      case '\r':
        shown += "\\r";
        break;
      case '[':
      case ']':
      case '#':
      case '%':
      case '\\':
        shown += '\\';
        shown += c;
        break;
      default:
        shown += c;
        break;
    }
  }
  return shown;
}

Result<std::string> QuestionStoredText(std::string_view shown) {
  std::string stored;
  stored.reserve(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    const char c = shown[i];
    // An unknown pair such as `\x` falls through: the backslash is kept by the default case and
    // the next character is handled on its own turn.
    if (c == '\\' && i + 1 < shown.size()) {
      const char next = shown[i + 1];
      if (next == '[' || next == ']' || next == '#' || next == '%' || next == '\\') {
        stored += next;
        ++i;
        continue;
      }
      if (next == 'r') {
        stored += '\r';
        ++i;
        continue;
      }
    }
    switch (c) {
      case ']':
        stored += kCloseCode;
        break;
      case '[':
        stored += kOpenCode;
        break;
      case '#':
        stored += kHashCode;
        break;
      case '%':
        stored += kPercentCode;
        break;
      case '\r':
        break;
      default:
        stored += c;
        break;
    }
  }
  // The limit applies to the stored form, so a memo text with many escapes may be longer than the
  // limit and still fit.
  if (stored.size() > static_cast<size_t>(store::layout::kQuestionCapacity)) return Error{QuestionTooLongMessage()};
  return stored;
}

std::string QuestionTooLongMessage() {
  return "A question text holds at most " + std::to_string(store::layout::kQuestionCapacity) + " bytes.";
}

int SelectedQuestion(int number, bool secretOrder, bool debriefing) {
  // Number 2 of a debriefing's secret order gives 2 + 10 + 5 = 17.
  return std::clamp(number + (debriefing ? 10 : 0) + (secretOrder ? 5 : 0), 0, kQuestionKinds * kQuestionsPerKind - 1);
}

int QuestionLimit(std::span<const std::string> texts, int kind) {
  const size_t first = static_cast<size_t>(kind) * kQuestionsPerKind;
  // Scans the kind's slots from the last down. Since k is the slot's number plus one, a text in
  // slot 0 alone gives 1, and a text in slot 4 gives 5, cut to 4. Slots past the end of `texts`
  // count as empty.
  for (size_t k = kQuestionsPerKind; k > 0; --k) {
    const size_t slot = first + k - 1;
    if (slot < texts.size() && !texts[slot].empty()) return std::min(static_cast<int>(k), kQuestionsPerKind - 1);
  }
  return 0;
}

}  // namespace orlu::briefing
