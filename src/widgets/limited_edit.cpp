// LimitedEdit: a change is accepted when its result has at most the typed limit of characters or
// is no longer than the text before it, so a long stored text can be shortened or edited in place
// but never grown. A change that would pass that length (a paste) keeps as many of its first
// characters as fit, as typing them one by one would.
#include "widgets/limited_edit.h"

#include <QValidator>
#include <algorithm>

namespace orlu::groups {

class LimitedEdit::Validator : public QValidator {
 public:
  Validator(int limit, QObject* parent) : QValidator(parent), m_limit(limit), m_allowed(limit) {}

  // The length of the text the box now holds.
  void Follow(qsizetype length) { m_allowed = std::max<qsizetype>(m_limit, length); }

  State validate(QString& input, int& pos) const override {
    for (QChar c : input) {
      if (c.unicode() > 0xFF) return Invalid;
    }
    const qsizetype excess = input.size() - m_allowed;
    if (excess <= 0) return Acceptable;
    // The inserted characters end at the cursor: drop the last of them that do not fit.
    const qsizetype from = std::clamp<qsizetype>(pos - excess, 0, input.size() - excess);
    input.remove(from, excess);
    pos = static_cast<int>(from);
    return Acceptable;
  }

 private:
  int m_limit;
  qsizetype m_allowed;
};

LimitedEdit::LimitedEdit(const QString& objectName, int typedLimit, QWidget* parent)
    : QLineEdit(parent), m_limit(typedLimit), m_validator(new Validator(typedLimit, this)) {
  setObjectName(objectName);
  setValidator(m_validator);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_validator->Follow(text.size()); });
}

void LimitedEdit::SetStoredText(const QString& text) {
  m_validator->Follow(text.size());
  setText(text);
}

}  // namespace orlu::groups
