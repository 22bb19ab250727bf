// The briefing preview in the whole editor: opened from the Other menu with a shortcut of its own,
// one window per main window, reading the mission without changing it, following the tables,
// and its speed kept in ORLU.INI.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QtTest>

#include "briefing/briefing_page.h"
#include "briefing/briefing_preview_owner.h"
#include "briefing/briefing_preview_window.h"
#include "shell/help_window.h"
#include "shell/mission_document.h"
#include "support/editor_harness.h"

using orlu::briefing::BriefingPreviewOwner;
using orlu::briefing::BriefingPreviewWindow;
using orlu::test::EditorHarness;

namespace {

// The preview as the Briefing page owns it.
BriefingPreviewOwner& Preview(orlu::shell::TXOrlu& window) {
  // The cast is unchecked: it holds only while the window's Briefing slot contains a BriefingPage.
  // A test that installs a page of another type there must not call this helper.
  return static_cast<orlu::briefing::BriefingPage*>(window.Page(orlu::shell::MainPage::Briefing))->Preview();
}

}  // namespace

// Each test starts an EditorHarness of its own, so no window, setting or source carries over from
// one test to the next.
class BriefingPreviewMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void TheOtherMenuOffersThePreviewWithAShortcutNoOtherCommandUses() {
    EditorHarness editor;
    editor.Started();
    auto* preview = editor.Find<QAction>("Preview1");
    QVERIFY(preview != nullptr);
    QCOMPARE(preview->text(), QString("Briefing &Preview"));
    QCOMPARE(preview->shortcut(), QKeySequence("Ctrl+P"));
    QVERIFY(editor.Find<QMenu>("Other1")->actions().contains(preview));
    for (const QAction* action : editor.Window().findChildren<QAction*>()) {
      if (action == preview) continue;
      // An action can have several shortcuts, so each one is compared and not just the primary one
      // that shortcut() returns.
      for (const QKeySequence& keys : action->shortcuts())
        QVERIFY2(keys != preview->shortcut(), qPrintable(action->objectName()));
    }
    // QShortcut objects are not actions and the loop above does not see them, yet the same keys on
    // one would make Ctrl+P ambiguous.
    for (const QShortcut* shortcut : editor.Window().findChildren<QShortcut*>())
      QVERIFY2(shortcut->key() != preview->shortcut(), qPrintable(shortcut->objectName()));
  }

  void ThePreviewIsOneWindowBuiltOnFirstUse() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    // Both calls come before the preview has been asked for. They must do nothing then, and above
    // all must not build the window, which the next check looks for.
    Preview(window).SourceChanged();
    Preview(window).SeekToEvent(0);
    QVERIFY(window.findChild<BriefingPreviewWindow*>() == nullptr);
    window.Actions().Preview1->trigger();
    auto* preview = window.findChild<BriefingPreviewWindow*>();
    QVERIFY(preview != nullptr);
    QVERIFY(preview->isVisible());
    // The preview is found as a child of the main window and is still a top-level window: the
    // parent gives ownership, not placement.
    QVERIFY(preview->isWindow());
    QVERIFY(!window.isHidden());
    preview->close();
    // The pointer from the first opening is used again after close(), so closing has to hide the
    // window rather than delete it, and the second trigger has to show that same one.
    window.Actions().Preview1->trigger();
    QCOMPARE(window.findChildren<BriefingPreviewWindow*>().size(), qsizetype{1});
    QVERIFY(preview->isVisible());
    // Closing the editor closes the preview with it, so that no window is left over.
    QVERIFY(window.close());
    QVERIFY(!preview->isVisible());
  }

  void PlayingARealBriefingChangesNothing() {
    ORLU_CORPUS_MISSION(source, "B13M8AW.TIE");
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started({editor.Copy(source, "B13M8AW.TIE")});
    // Plain auto makes a copy of the events. A reference would follow the tables and make the
    // comparison at the end true whatever happened.
    const auto before = editor.Store().Tables().BriefingEvents;
    window.Actions().Preview1->trigger();
    BriefingPreviewWindow& preview = Preview(window).Window();
    QCOMPARE(preview.Script().Events.size(), size_t{97});
    QVERIFY(preview.Length() > 0);
    QCOMPARE(preview.Script().RunningTime, preview.Length());
    int steps = 0;
    auto* next = preview.findChild<QPushButton*>("PreviewNext");
    // The bound ends the loop if the button never disables itself. It is over twice the 97 events,
    // and the result is judged by the events applied, not by the number of clicks.
    while (next->isEnabled() && steps < 200) {
      next->click();
      ++steps;
    }
    QCOMPARE(preview.State().EventsApplied, 97);
    preview.BackToStart();
    preview.Play();
    // One step far beyond the end must stop exactly at Length().
    preview.Advance(1e6);
    QCOMPARE(preview.Time(), preview.Length());
    QVERIFY(!window.ModifiedFlag());
    QVERIFY(editor.Store().Tables().BriefingEvents == before);
  }

  void ThePreviewFollowsTheDocumentAndANewMission() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started({editor.Copy(source, "B1M1FM.TIE")});
    BriefingPreviewWindow& preview = Preview(window).Window();
    QVERIFY(!preview.Script().Events.empty());
    // A change of the document shows at once, wherever it was made.
    window.Document().Edit({orlu::shell::DocumentChange::Kind::Briefing}, QStringLiteral("Tag Text"),
                           [](orlu::store::MissionTables& t) { t.BriefingTags[0] = "Edited tag"; });
    QCOMPARE(preview.Script().Tags[0], std::string("Edited tag"));
    // The argument is a zero-based index and the event it names is applied too: with n events,
    // seeking to n - 1 leaves n applied.
    Preview(window).SeekToEvent(static_cast<int>(preview.Script().Events.size()) - 1);
    QCOMPARE(preview.State().EventsApplied, static_cast<int>(preview.Script().Events.size()));
    editor.Prompts().AnswerYesNoCancel(orlu::shell::Answer::No);  // the edit is not saved
    window.New1Click();
    // The reference taken before New is still used here, so a new mission empties the existing
    // preview and does not replace it.
    QVERIFY(preview.Script().Events.empty());
    QCOMPARE(preview.Length(), 0);
  }

  void APageCanGiveThePreviewASourceOfItsOwn() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    BriefingPreviewWindow& preview = Preview(window).Window();
    orlu::briefing::BriefingScript held;
    held.Events = {{.Time = 0, .Code = 4, .Params = {0, 0, 0, 0}}};
    held.Strings[0] = "Held in the controls";
    held.RunningTime = 100;
    // Setting the source must read it at once: the checks follow with no SourceChanged() call and
    // nothing played.
    Preview(window).SetSource([&held] { return held; });
    QCOMPARE(preview.Script().Strings[0], std::string("Held in the controls"));
    QCOMPARE(preview.State().TitleIndex, 0);
    QCOMPARE(preview.Length(), 100);
  }

  void TheSpeedIsReadFromAndWrittenToTheSettings() {
    EditorHarness editor;
    // The settings have to be in place before Started(), because the window reads them as it
    // starts.
    editor.WriteSettings("[Options]\nPreviewSpeed=25\n");
    orlu::shell::TXOrlu& window = editor.Started();
    QCOMPARE(window.Settings().PreviewSpeed, 25);
    auto* speed = Preview(window).Window().findChild<QSpinBox*>("PreviewSpeed");
    QCOMPARE(speed->value(), 25);
    speed->setValue(40);
    // The new speed is looked for in the file only after the close, which is when the settings are
    // written.
    QVERIFY(window.close());
    QVERIFY(editor.SettingsText().contains("PreviewSpeed=40\n"));
  }

  void AnUnchangedSpeedAddsNoKey() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    // Opening the preview builds its speed control, so this also shows that filling the control
    // with the default does not count as a change.
    window.Actions().Preview1->trigger();
    QVERIFY(window.close());
    QVERIFY(!editor.SettingsText().contains("PreviewSpeed"));
  }

  void TheHelpButtonOpensThePreviewTopic() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    Preview(window).Window().findChild<QPushButton*>("PreviewHelp")->click();
    QCOMPARE(window.Help().Source().fileName(), QString("XPreview.html"));
  }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(BriefingPreviewMenuTest)
#include "briefing_preview_menu_test.moc"
