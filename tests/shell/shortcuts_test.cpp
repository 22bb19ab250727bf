// The shortcut table against the window as built: every command with a key has the table's key,
// every row of the table is a command of the window, and on no page do two enabled commands share
// a key (Qt would run neither).
#include "shell/shortcuts.h"

#include <QAction>
#include <QMap>
#include <QShortcut>
#include <QTest>

#include "shell/main_window.h"
#include "support/editor_harness.h"

using orlu::shell::MainPage;

namespace {

// The window's actions and the document's (Undo, Redo).
QList<QAction*> Commands(orlu::shell::TXOrlu& window) { return window.findChildren<QAction*>(); }

}  // namespace

class ShortcutsTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowsKeysAreTheTablesKeys() {
    orlu::test::EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    QMap<QString, QList<QKeySequence>> built;
    for (const QAction* action : Commands(window))
      if (!action->shortcut().isEmpty()) built.insert(action->objectName(), action->shortcuts());
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>())
      built.insert(shortcut->objectName(), {shortcut->key()});
    for (const orlu::shell::ShortcutRow& row : orlu::shell::ShortcutTable()) {
      const QString name = QString::fromLatin1(row.command);
      QVERIFY2(built.contains(name), qPrintable(name + " is not a command of the window"));
      QCOMPARE(built.value(name), orlu::shell::ShortcutsOf(row.command));
    }
    // The desktop's standard keys beside the editor's own.
    QCOMPARE(window.Actions().Save1->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))}));
    QCOMPARE(window.Actions().SaveAs1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(window.Actions().Open1->shortcuts().last(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(window.Actions().Exit1->shortcuts().last(), QKeySequence(QStringLiteral("Ctrl+Q")));
    for (auto it = built.cbegin(); it != built.cend(); ++it)
      QVERIFY2(!orlu::shell::ShortcutOf(qPrintable(it.key())).isEmpty(),
               qPrintable(it.key() + " has a key the table does not list"));
    // Redo has its one key only: Qt's standard Redo would add Ctrl+Y, which is Clear Clipboard.
    QCOMPARE(window.Actions().Redo1->shortcuts().size(), 1);
  }

  void noTwoEnabledCommandsOfAPageShareAKey() {
    orlu::test::EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    // Groups and a filled clipboard enable every group command.
    window.Actions().AddGroup->trigger();
    window.Actions().AddGroup->trigger();
    window.findChild<QAction*>(QStringLiteral("CopyGroup1"))->trigger();
    for (MainPage page : {MainPage::Group, MainPage::Mission, MainPage::Briefing}) {
      window.PageCommand(page, 0);
      QMap<QKeySequence, QString> owner;
      for (const QAction* action : Commands(window)) {
        if (action->shortcut().isEmpty() || !action->isEnabled()) continue;
        for (const QKeySequence& key : action->shortcuts()) {
          const QString other = owner.value(key);
          QVERIFY2(other.isEmpty(), qPrintable(key.toString() + ": " + other + " and " + action->objectName()));
          owner.insert(key, action->objectName());
        }
      }
    }
  }
};

QTEST_MAIN(ShortcutsTest)
#include "shortcuts_test.moc"
