// The question-and-answer texts: their memo form and back, and which of the twenty texts the kind
// buttons and the number select.
//
// Stored, the bytes 1, 2, 4 and 5 stand for "]", "[", "#" and "%" and the byte 10 is a line break.
// The memo form shows those codes as the characters and a literal "[", "]", "#", "%" or "\" with a
// backslash before it, and a stored carriage return as "\r", so that showing and storing any stored
// text gives back its bytes. Both forms are byte strings (the UI maps them as Latin-1); a line break
// of the memo form is "\n".
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "store/layout.h"
#include "store/result.h"

namespace orlu::briefing {

inline constexpr int kQuestionsPerKind = 5;
inline constexpr int kQuestionKinds = 4;

// The memo text of a stored question text.
[[nodiscard]] std::string QuestionDisplayText(std::string_view stored);

// The stored text of a memo text. Exactly the pairs \[ \] \# \% \\ \r are escapes; any other
// backslash, a trailing one included, is kept as typed. An unescaped "[", "]", "#", "%" becomes its
// code, a carriage return is dropped (the memo's line breaks are "\n"). Fails with
// QuestionTooLongMessage when the result passes 4095 bytes.
[[nodiscard]] Result<std::string> QuestionStoredText(std::string_view shown);
[[nodiscard]] std::string QuestionTooLongMessage();

// The text the kind buttons and the number select: number + 10 for a debriefing, + 5 for a secret
// order, within 0-19.
[[nodiscard]] int SelectedQuestion(int number, bool secretOrder, bool debriefing);

// The number's upper limit for a kind (0-3): its last non-empty text's number plus one, at most 4,
// so that the slot after the last text can be written and a text after a gap reached.
[[nodiscard]] int QuestionLimit(std::span<const std::string> texts, int kind);

}  // namespace orlu::briefing
