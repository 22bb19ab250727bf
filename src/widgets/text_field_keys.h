// TextFieldKeys: keeps the text-editing meaning of keys that are also window shortcuts (the group
// commands' Ctrl+Ins, Shift+Ins, Ctrl+Del, Ctrl+C, Ctrl+V, ...; Undo's Ctrl+Z and Redo's
// Ctrl+Shift+Z, which undo and redo the typing in the field) while an editable text field has
// the keyboard focus: the field takes the key, and the shortcut runs only elsewhere. Qt lets a line
// edit claim some of them (Copy, Paste) but not others (Ctrl+Del), which would then delete a group
// from inside the name box.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

namespace orlu::groups {

class TextFieldKeys : public QObject {
  Q_OBJECT

 public:
  // Watches the whole application's shortcut resolution for these keys.
  TextFieldKeys(QList<QKeySequence> keys, QObject* parent);
  // As above, but a field takes a key only while `fieldTakes` says so (a field with nothing of
  // its own to undo leaves Ctrl+Z to the mission's Undo).
  TextFieldKeys(QList<QKeySequence> keys, std::function<bool(const QObject*, const QKeySequence&)> fieldTakes,
                QObject* parent);

  // An editable line edit, spin box or text editor.
  [[nodiscard]] static bool IsTextField(const QObject* object);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QKeySequence> m_keys;
  std::function<bool(const QObject*, const QKeySequence&)> m_fieldTakes;
};

}  // namespace orlu::groups
