// Commands act only where they are seen: the group list's keys (Insert, Add, Delete, Copy, Paste
// Group) change nothing while the Mission or Briefing page is shown, whatever has the focus there;
// on the Group page the arrow keys walk the list one group a press; Ctrl+Z in a field with nothing
// of its own to undo undoes the mission's step; an empty list says what to do.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QtTest>

#include "shell/main_window.h"
#include "shell/mission_document.h"
#include "shell/modified_state.h"
#include "store/mission_store.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"

using orlu::shell::MainPage;
using orlu::test::CoreResave;
using orlu::test::FileBytes;
using orlu::test::FirstDifference;

namespace {

struct Session : orlu::test::EditorSession {
  explicit Session(const QString& source) : EditorSession(source, QSize(900, 650)) {}
  template <class T>
  T& Control(const char* name) const {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found) qFatal("no control %s", name);
    return *found;
  }
  void Press(QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    target.setFocus(Qt::OtherFocusReason);
    QApplication::setActiveWindow(window);
    QTest::keyClick(&target, key, modifiers);
  }
};

}  // namespace

class KeysWhereSeenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

  void theGroupKeysDoNothingOnTheOtherPages_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const std::tuple<const char*, int, Qt::KeyboardModifiers> keys[] = {
        {"Ctrl+Del", Qt::Key_Delete, Qt::ControlModifier},
        {"Ctrl+Ins", Qt::Key_Insert, Qt::ControlModifier},
        {"Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    };
    const std::tuple<const char*, MainPage, int, const char*> places[] = {
        {"message list", MainPage::Mission, 1, "ML"},
        {"goal set button", MainPage::Mission, 0, "gsec"},
        {"command list", MainPage::Briefing, 0, "LCom"},
        {"tag row", MainPage::Briefing, 1, "MTag0"},
    };
    for (const auto& [keyName, key, modifiers] : keys)
      for (const auto& [placeName, page, tab, focus] : places)
        QTest::newRow(qPrintable(QStringLiteral("%1 in the %2").arg(QLatin1String(keyName), QLatin1String(placeName))))
            << int(page) << tab << QString::fromLatin1(focus) << key << int(modifiers);
  }
  void theGroupKeysDoNothingOnTheOtherPages() {
    QFETCH(int, page);
    QFETCH(int, tab);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    const QByteArray opened = CoreResave(s.file);
    // A copied group on the clipboard, so that Paste has something to paste.
    s.window->GroupList().setCurrentRow(1);
    s.window->findChild<QAction*>(QStringLiteral("CopyGroup1"))->trigger();
    s.window->PageCommand(static_cast<MainPage>(page), tab);
    QWidget* target = s.window->findChild<QWidget*>(focus);
    if (!target) QSKIP("the control is not built on this page");
    const auto groups = s.editor.Store().Tables().GroupTable;
    const int count = s.editor.Store().Tables().GroupCount;
    s.Press(*target, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    QCOMPARE(s.editor.Prompts().Errors(), QStringList{});
    QCOMPARE(s.editor.Store().Tables().GroupCount, count);
    QVERIFY(s.editor.Store().Tables().GroupTable == groups);
    // In a text field the key keeps the field's meaning (a paste pastes text there).
    if (orlu::shell::IsTextField(target)) return;
    QVERIFY(!s.window->ModifiedFlag());
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    QVERIFY2(FileBytes(s.file) == opened, FirstDifference(FileBytes(s.file), opened));
  }

  void theArrowKeysWalkTheGroupListOneGroupAPress() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    QListWidget& list = s.window->GroupList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 0)).center());
    // A click puts the name ready to be typed.
    QCOMPARE(QApplication::focusWidget(), &s.Control<QWidget>("EName"));
    list.setFocus(Qt::OtherFocusReason);
    for (int press = 1; press <= 3; ++press) {
      QTest::keyClick(&list, Qt::Key_Down);
      QCOMPARE(s.editor.Store().CurrentGroup(), press);
      QCOMPARE(QApplication::focusWidget(), &list);
    }
  }

  void ctrlZInAFieldWithNothingToUndoUndoesTheMissionStep() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    auto& waves = s.Control<QSpinBox>("SWav");
    const int opened = waves.value();
    waves.setFocus(Qt::OtherFocusReason);
    waves.setValue(opened == 5 ? 6 : 5);
    auto& name = s.Control<QLineEdit>("EName");
    s.Press(name, Qt::Key_Z, Qt::ControlModifier);  // the name has no typing of its own
    QCOMPARE(s.editor.Store().Tables().GroupTable[0].Waves, uint8_t(opened));
    QCOMPARE(waves.value(), opened);
    QVERIFY(!s.window->ModifiedFlag());
    // Typed text is the field's to undo first.
    name.setFocus(Qt::OtherFocusReason);
    name.end(false);
    QTest::keyClicks(&name, QStringLiteral("X"));
    QTest::keyClick(&name, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!name.text().endsWith(QLatin1Char('X')));
  }

  void anEmptyGroupListSaysWhatToDo() {
    orlu::test::EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    window.New1Click();
    auto* hint = window.findChild<QLabel*>(QStringLiteral("GLEmpty"));
    QVERIFY(hint != nullptr);
    QVERIFY(hint->isVisible());
    QVERIFY(hint->text().startsWith(QStringLiteral("No flight groups: Insert Group (Ctrl+Ins) adds one")));
    window.Actions().AddGroup->trigger();
    QVERIFY(!hint->isVisible());
    window.Actions().Undo1->trigger();
    QVERIFY(hint->isVisible());
  }
};

QTEST_MAIN(KeysWhereSeenTest)
#include "keys_where_seen_test.moc"
