// The shortcut table.
#include "shell/shortcuts.h"

#include <array>
#include <cstring>

namespace orlu::shell {
namespace {

constexpr auto kShortcuts = std::to_array<ShortcutRow>({
    // File
    {"New1", Qt::CTRL | Qt::Key_N},
    {"Open1", QKeyCombination(Qt::Key_F3), Qt::CTRL | Qt::Key_O},
    {"Save1", QKeyCombination(Qt::Key_F2), Qt::CTRL | Qt::Key_S},
    {"SaveAs1", Qt::CTRL | Qt::SHIFT | Qt::Key_S},
    {"Exit1", Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_Q},
    // Edit. Set explicitly: Qt's standard Redo also takes Ctrl+Y, which is Clear Clipboard here.
    {"Undo1", Qt::CTRL | Qt::Key_Z},
    {"Redo1", Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
    // Page
    {"General1", Qt::CTRL | Qt::Key_F1},
    {"Arrival1", Qt::CTRL | Qt::Key_F2},
    {"Assignments1", Qt::CTRL | Qt::Key_F3},
    {"Waypoints1", Qt::CTRL | Qt::Key_F4},
    {"Goals1", Qt::CTRL | Qt::Key_F5},
    {"Map1", Qt::CTRL | Qt::Key_F6},
    {"GlobalGoals1", Qt::CTRL | Qt::Key_F7},
    {"InflightMessages1", Qt::CTRL | Qt::Key_F8},
    {"CompletionMessages1", Qt::CTRL | Qt::Key_F9},
    {"Commands1", Qt::CTRL | Qt::Key_F10},
    {"Tags1", Qt::CTRL | Qt::Key_F11},
    {"Messages1", Qt::CTRL | Qt::Key_F12},
    {"Questions1", Qt::SHIFT | Qt::Key_F12},
    // Other
    {"CheckMission1", QKeyCombination(Qt::Key_F10)},
    {"Options1", QKeyCombination(Qt::Key_F9)},
    {"Preview1", Qt::CTRL | Qt::Key_P},
    {"Find1", Qt::CTRL | Qt::Key_F},
    {"References1", Qt::CTRL | Qt::Key_R},
    // The group list's popup LPop; a text field with the focus keeps these keys' text meaning.
    {"InsertGroup2", Qt::CTRL | Qt::Key_Insert},
    {"DeleteGroup2", Qt::CTRL | Qt::Key_Delete},
    {"AddGroup1", Qt::SHIFT | Qt::Key_Insert},
    {"CopyGroup1", Qt::CTRL | Qt::Key_C},
    {"CutGroup1", Qt::CTRL | Qt::Key_X},
    {"PasteGroup1", Qt::CTRL | Qt::Key_V},
    {"ClearClipboard1", Qt::CTRL | Qt::Key_Y},
    // The list commands of the Mission and Briefing pages (PopBrf); a text field with the focus
    // keeps Ctrl+A and Ctrl+D as select all and delete.
    {"XInsert", Qt::CTRL | Qt::Key_I},
    {"XAdd", Qt::CTRL | Qt::Key_A},
    {"XDelete", Qt::CTRL | Qt::Key_D},
    {"XMoveUp", Qt::CTRL | Qt::Key_Up},
    {"XMoveDown", Qt::CTRL | Qt::Key_Down},
    // Help: context help of the control with the focus (a QShortcut of the window).
    {"ContextHelpKey", QKeyCombination(Qt::Key_F1)},
});

}  // namespace

std::span<const ShortcutRow> ShortcutTable() { return kShortcuts; }

QList<QKeySequence> ShortcutsOf(const char* command) {
  for (const ShortcutRow& row : ShortcutTable()) {
    if (std::strcmp(row.command, command) != 0) continue;
    QList<QKeySequence> keys{QKeySequence(row.key)};
    if (row.also.key() != Qt::Key_unknown) keys << QKeySequence(row.also);
    return keys;
  }
  return {};
}

QKeySequence ShortcutOf(const char* command) {
  for (const ShortcutRow& row : ShortcutTable())
    if (std::strcmp(row.command, command) == 0) return QKeySequence(row.key);
  return {};
}

}  // namespace orlu::shell
