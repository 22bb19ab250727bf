// The editor's keyboard shortcuts, written down in one table: every command of the window that has
// a key, by the object name of its action. Qt runs neither command of an ambiguous shortcut, so
// no two commands enabled on one page may share a key; the window's test checks the table against
// the actions as built. Exit and the always disabled Cut Group both show Ctrl+X.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <span>

namespace orlu::shell {

struct ShortcutRow {
  const char* command;  // the action's object name
  QKeyCombination key;
  QKeyCombination also{};  // the desktop's standard key for the command, where it has one
};

[[nodiscard]] std::span<const ShortcutRow> ShortcutTable();
// The key of a command of the table; empty for a command without one.
[[nodiscard]] QKeySequence ShortcutOf(const char* command);
// Its keys: the key, then the standard one.
[[nodiscard]] QList<QKeySequence> ShortcutsOf(const char* command);

}  // namespace orlu::shell
