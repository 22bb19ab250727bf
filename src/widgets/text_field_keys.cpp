// TextFieldKeys.
#include "widgets/text_field_keys.h"

#include <QApplication>
#include <QKeyEvent>

#include "shell/modified_state.h"

namespace orlu::groups {

// Filters the ShortcutOverride events of the whole application, which Qt sends to the focused
// widget before it runs a shortcut. For a listed key in a text field the filter answers in the
// widget's place, and accepting or ignoring the event decides between field and shortcut. Other
// events pass through untouched.
TextFieldKeys::TextFieldKeys(QList<QKeySequence> keys, QObject* parent) : TextFieldKeys(std::move(keys), {}, parent) {}

TextFieldKeys::TextFieldKeys(QList<QKeySequence> keys,
                             std::function<bool(const QObject*, const QKeySequence&)> fieldTakes, QObject* parent)
    : QObject(parent), m_keys(std::move(keys)), m_fieldTakes(std::move(fieldTakes)) {
  qApp->installEventFilter(this);
}

bool TextFieldKeys::IsTextField(const QObject* object) { return shell::IsTextField(object); }

bool TextFieldKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsTextField(watched)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& shortcut : m_keys) {
      if (shortcut.matches(pressed) == QKeySequence::ExactMatch) {
        // Without a fieldTakes function the field takes each listed key.
        if (m_fieldTakes && !m_fieldTakes(watched, shortcut)) {
          key->ignore();  // not the field's: the window's command takes the key
          // Ends the event here, or the field's own handler could still claim the key.
          return true;
        }
        key->accept();  // the field gets the key as an ordinary key press
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orlu::groups
