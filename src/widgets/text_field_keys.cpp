// TextFieldKeys.
#include "widgets/text_field_keys.h"

#include <QApplication>
#include <QKeyEvent>

#include "shell/modified_state.h"

namespace orlu::groups {

TextFieldKeys::TextFieldKeys(QList<QKeySequence> keys, QObject* parent) : QObject(parent), m_keys(std::move(keys)) {
  qApp->installEventFilter(this);
}

bool TextFieldKeys::IsTextField(const QObject* object) { return shell::IsTextField(object); }

bool TextFieldKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsTextField(watched)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& shortcut : m_keys) {
      if (shortcut.matches(pressed) == QKeySequence::ExactMatch) {
        key->accept();  // the field gets the key as an ordinary key press
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orlu::groups
