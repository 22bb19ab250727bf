// TextFieldKeys.
#include "groups/text_field_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace orlu::groups {

// Lets an editable text field keep keys that are also shortcuts: as a filter on the whole
// application it sees the ShortcutOverride event that Qt sends the focused widget before firing a
// shortcut, and claims the listed keys there.
TextFieldKeys::TextFieldKeys(QList<QKeySequence> keys, QObject* parent) : QObject(parent), m_keys(std::move(keys)) {
  qApp->installEventFilter(this);
}

// A read-only field counts as none, so the shortcuts still work while it has the focus.
bool TextFieldKeys::IsTextField(const QObject* object) {
  if (const auto* line = qobject_cast<const QLineEdit*>(object)) return !line->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(object)) return !spin->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(object)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(object)) return !plain->isReadOnly();
  return false;
}

bool TextFieldKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsTextField(watched)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Modifiers are part of the combination, so a listed Delete does not match Ctrl+Delete. This
    // is a one-key sequence, so a listed shortcut of several keys never matches exactly.
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& shortcut : m_keys) {
      if (shortcut.matches(pressed) == QKeySequence::ExactMatch) {
        key->accept();  // the field gets the key as an ordinary key press
        // Stopping the event here keeps the field's own handler from changing the accepted flag.
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orlu::groups
