// The General page: stored values shown and kept, the spin edits' ranges, "On:" following the
// count, "Personal:" by craft type, the name box and the planet picker.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "groups/general_page.h"
#include "groups/planet_picker.h"
#include "support/group_harness.h"
#include "widgets/label_panel.h"
#include "widgets/limited_edit.h"

using orlu::groups::test::GroupHarness;

// The tests that touch the editor build their own GroupHarness, write values straight into the
// store's records and call ShowStore or ClickRow to bring them onto the controls. They then act on
// controls found by object name and compare three things: the control, the record and the modified
// flag. A slot ending in _data fills the rows that the slot of the same name reads with QFETCH.
class GeneralPageTest : public QObject {
  Q_OBJECT

 private slots:
  void loadShowsTheGroupWithoutMarkingAChange();
  void storedValuesOutsideTheRangesAreShownAndKept();
  void whatTheUserStepsOrTypesFollowsTheRange();
  void onFollowsTheCountAtItsMaximum();
  void aCountOfZeroLetsOnAndPersonalTakeAnyByte();
  void randomDisablesOnAndKeepsItsValue();
  void personalIsEnabledForPlayerCraftOnly();
  void nameBoxAcceptsTwelveTypedCharactersAndKeepsLongerNames();
  void nameEditsReachTheGroupAndItsRowAtOnce();
  void planetStatusUsesThePlanetPicker();
  void planetPicturesDifferByType();
  void labelPanelsMoveTheFocus();
  void supergroupChangeRebuildsTheChooserFromStoredGroups();
  void anEmptiedSpinBoxRestoresItsValue_data();
  void anEmptiedSpinBoxRestoresItsValue();
  void aLongPasteKeepsTheFirstCharactersThatFit_data();
  void aLongPasteKeepsTheFirstCharactersThatFit();
  void togglesMadeWithoutMouseOrKeysAreStepsOfTheirOwn();
};

// Fills one record, shows it and checks the controls against it, then stores the untouched page
// and expects an equal record. A loader that took its own filling of the controls for edits would
// fail on the flag or the history count.
void GeneralPageTest::loadShowsTheGroupWithoutMarkingAChange() {
  GroupHarness h;
  h.OpenGroups(2);
  orlu::store::TGroupRecord& g = h.Group(1);
  g.Name = "Alpha";
  g.CraftType = 7;
  g.CraftCount = 3;
  g.Waves = 2;
  g.PlayerCraft = 1;
  g.Iff = 0;
  g.Warhead = 4;
  g.Cargo = "Food";
  g.SpecialCargo = "Plans";
  g.SpecialCraft = 2;
  g.Status = 3;
  g.Markings = 2;
  g.PilotSkill = 4;
  g.ArrivalDifficulty = 5;
  g.Supergroup = 6;
  g.Formation = 18;
  g.RespondsToOrders = true;
  h.ClickRow(1);
  // Loads group 1 once more after the click has shown it. Neither load may count as an edit, so
  // the flag stays false and the history stays empty.
  h.editor->LoadGroupPages(1);
  QCOMPARE(h.changes.ModifiedFlag(), false);
  QCOMPARE(h.document.History().count(), 0);

  QCOMPARE(h.Find<QLineEdit>("EName")->text(), QStringLiteral("Alpha"));
  // The choice buttons show the text that belongs to the stored code: CraftType 7 reads "TIE
  // Bomber", Iff 0 reads "Rebel".
  QCOMPARE(h.Button("BType")->Caption(), QStringLiteral("TIE Bomber"));
  QCOMPARE(h.Find<QSpinBox>("SCnt")->value(), 3);
  QCOMPARE(h.Find<QSpinBox>("SWav")->value(), 2);
  QCOMPARE(h.Find<QSpinBox>("Sper")->value(), 1);
  QCOMPARE(h.Button("Biff")->Caption(), QStringLiteral("Rebel"));
  QCOMPARE(h.Button("BMiss")->Caption(), QStringLiteral("Proton Torpedoes"));
  QCOMPARE(h.Find<QLineEdit>("ECargo")->text(), QStringLiteral("Food"));
  QCOMPARE(h.Find<QLineEdit>("ESpecial")->text(), QStringLiteral("Plans"));
  QCOMPARE(h.Find<QSpinBox>("Son")->value(), 2);
  QCOMPARE(h.Button("BStat")->Caption(), QStringLiteral("No Shields"));
  QCOMPARE(h.Button("BMark")->Caption(), QStringLiteral("Blue"));
  QCOMPARE(h.Button("BPilot")->Caption(), QStringLiteral("Top Ace"));
  QCOMPARE(h.Button("BSet")->Caption(), QStringLiteral("Easy and Medium"));
  QCOMPARE(h.Find<QSpinBox>("SGrp")->value(), 6);
  QCOMPARE(h.Button("BForm")->Caption(), QStringLiteral("Wide Line 4"));
  QVERIFY(h.Find<QCheckBox>("COrder")->isChecked());
  QCOMPARE(h.Find<QCheckBox>("COrder")->text(), QStringLiteral("Responds to orders"));

  // A copy, not a reference: it must stay as it was while Store writes to the record itself.
  const orlu::store::TGroupRecord before = h.Group(1);
  h.Store(1);
  QCOMPARE(h.Group(1), before);
  QCOMPARE(h.changes.ModifiedFlag(), false);
}

// Here "Personal:" holds 5 and "On:" holds 7 although the count is 3. Such values are shown as
// stored instead of being cut to the maximum, and storing the page without an edit must not
// rewrite them.
void GeneralPageTest::storedValuesOutsideTheRangesAreShownAndKept() {
  GroupHarness h;
  h.OpenGroups(1);
  orlu::store::TGroupRecord& g = h.Group(0);
  g.CraftCount = 3;
  g.PlayerCraft = 5;  // as in HG2W.TIE
  g.SpecialCraft = 7;
  g.Waves = 200;
  g.Supergroup = 33;  // as in B2M2BW.TIE
  h.ShowStore();
  QCOMPARE(h.Find<QSpinBox>("Sper")->value(), 5);
  QCOMPARE(h.Find<QSpinBox>("Son")->value(), 7);
  QCOMPARE(h.Find<QSpinBox>("SWav")->value(), 200);
  QCOMPARE(h.Find<QSpinBox>("SGrp")->value(), 33);
  const orlu::store::TGroupRecord before = g;
  h.Store(0);
  QCOMPARE(h.Group(0), before);

  // g still refers to group 0 in the store, so this writes to the same record that was just
  // stored. 12 lies beyond the 0-9 that a user can enter.
  g.CraftCount = 12;
  h.ShowStore();
  QCOMPARE(h.Find<QSpinBox>("SCnt")->value(), 12);
  h.Store(0);
  QCOMPARE(h.Group(0).CraftCount, 12);
  QCOMPARE(h.changes.ModifiedFlag(), false);
}

// The counterpart of the test above: a value out of range may be loaded, but steps and typing can
// only bring it back into the range.
void GeneralPageTest::whatTheUserStepsOrTypesFollowsTheRange() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).CraftCount = 12;
  h.ShowStore();
  auto* count = h.Find<QSpinBox>("SCnt");
  count->stepBy(1);
  QCOMPARE(count->value(), 12);  // never further out
  // One step down from 12 gives 9 and not 11, because 11 would still lie outside the range.
  count->stepBy(-1);
  QCOMPARE(count->value(), 9);  // back into 0-9
  // Once left, the stored 12 no longer counts: a step up from 9 stays at 9.
  count->stepBy(1);
  QCOMPARE(count->value(), 9);

  count->setFocus();
  count->selectAll();
  QTest::keyClicks(count, QStringLiteral("10"));
  QCOMPARE(count->value(), 1);  // the second digit is refused
  auto* wait = h.Find<QSpinBox>("Swait");
  // Selecting everything makes the typed digits replace the old value. 2 and 25 are taken; 256 is
  // one more than a byte holds, so the 6 is refused and 25 stays.
  wait->selectAll();
  QTest::keyClicks(wait, QStringLiteral("256"));
  QCOMPARE(wait->value(), 25);
}

// "On:" can be no larger than a count above zero. If it stands at its maximum it moves with the
// count in both directions; below the maximum it keeps its value and only the limit moves.
void GeneralPageTest::onFollowsTheCountAtItsMaximum() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).CraftCount = 4;
  h.Group(0).SpecialCraft = 4;
  h.ShowStore();
  auto* count = h.Find<QSpinBox>("SCnt");
  auto* on = h.Find<QSpinBox>("Son");
  // Lowering the count from 4 to 2 pulls "On:" down from 4 to 2. That leaves it at its new
  // maximum, which is why it climbs back to 4 with the count afterwards.
  count->setValue(2);
  QCOMPARE(on->value(), 2);
  QCOMPARE(h.changes.ModifiedFlag(), true);
  count->setValue(4);
  QCOMPARE(on->value(), 4);  // it stood at its maximum
  // From here "On:" is 1 and below its maximum, so the count going to 2 and back to 4 changes the
  // maximum but leaves the 1 alone.
  on->setValue(1);
  count->setValue(2);
  count->setValue(4);
  QCOMPARE(on->value(), 1);
  QCOMPARE(on->maximum(), 4);
  h.Store(0);
  QCOMPARE(h.Group(0).SpecialCraft, 1);
}

// Zero is a special case: it does not set the two maximums to 0 but opens both to 255.
void GeneralPageTest::aCountOfZeroLetsOnAndPersonalTakeAnyByte() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).CraftCount = 2;
  h.Group(0).SpecialCraft = 2;
  h.ShowStore();
  auto* on = h.Find<QSpinBox>("Son");
  auto* personal = h.Find<QSpinBox>("Sper");
  // "On:" stood at its maximum of 2 and so follows the count to 0, yet it can then be set to 200.
  h.Find<QSpinBox>("SCnt")->setValue(0);
  QCOMPARE(on->value(), 0);
  QCOMPARE(on->maximum(), 255);
  QCOMPARE(personal->maximum(), 255);
  on->setValue(200);
  QCOMPARE(on->value(), 200);
}

// Ticking the random box only disables "On:". Its number is still stored beside RandomSpecial, so
// the value is not lost.
void GeneralPageTest::randomDisablesOnAndKeepsItsValue() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).CraftCount = 3;
  h.Group(0).SpecialCraft = 2;
  h.ShowStore();
  auto* on = h.Find<QSpinBox>("Son");
  QVERIFY(on->isEnabled());
  QTest::mouseClick(h.Find<QCheckBox>("SRandom"), Qt::LeftButton);
  QVERIFY(!on->isEnabled());
  QCOMPARE(h.changes.ModifiedFlag(), true);
  h.Store(0);
  QVERIFY(h.Group(0).RandomSpecial);
  QCOMPARE(h.Group(0).SpecialCraft, 2);
  // Shows the stored record again: the disabled state must also come from RandomSpecial on
  // loading, not just from the click.
  h.ShowStore();
  QVERIFY(!on->isEnabled());
}

// The enabled state follows the craft type: off for an X-Wing (type 1), on for a TIE Interceptor,
// off for a Nebulon B Frigate. The stored number is left alone throughout.
void GeneralPageTest::personalIsEnabledForPlayerCraftOnly() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).CraftType = 1;
  h.Group(0).CraftCount = 2;
  h.Group(0).PlayerCraft = 1;
  h.ShowStore();
  auto* personal = h.Find<QSpinBox>("Sper");
  QVERIFY(!personal->isEnabled());
  // No reload follows the choice, so the craft button itself has to update "Personal:".
  QVERIFY(h.Choose("BType", QStringLiteral("TIE Interceptor")));
  QVERIFY(personal->isEnabled());
  QVERIFY(h.Choose("BType", QStringLiteral("Nebulon B Frigate")));
  QVERIFY(!personal->isEnabled());
  h.Store(0);
  QCOMPARE(h.Group(0).PlayerCraft, 1);  // stored also while disabled
}

// Two limits meet here. Typing stops at 12 characters, but a longer stored name is shown whole,
// can be edited in place and is not cut when the group is left.
void GeneralPageTest::nameBoxAcceptsTwelveTypedCharactersAndKeepsLongerNames() {
  GroupHarness h;
  h.OpenGroups(2);
  auto* name = h.Find<orlu::groups::LimitedEdit>("EName");
  name->setFocus();
  name->selectAll();
  // Thirteen letters are typed; the M would be the thirteenth character and is dropped.
  QTest::keyClicks(name, QStringLiteral("ABCDEFGHIJKLM"));
  QCOMPARE(name->text(), QStringLiteral("ABCDEFGHIJKL"));

  // No mission of the corpus has a name this long; the store holds up to 24 characters.
  const std::string twenty = "Twenty characters ok";
  // Written straight to the store, since the box would not take 20 typed characters.
  h.Group(1).Name = twenty;
  h.ClickRow(1);
  QCOMPARE(name->text(), QString::fromStdString(twenty));
  name->setFocus();
  // Puts the cursor at the end with nothing selected, so the X would be a twenty-first character
  // and not a replacement.
  name->end(false);
  QTest::keyClicks(name, QStringLiteral("X"));
  QCOMPARE(name->text(), QString::fromStdString(twenty));
  // Edited in place it keeps its length; shortened, it does not grow again past what it was.
  QTest::keyClick(name, Qt::Key_Left, Qt::ShiftModifier);
  // The X replaces the one selected character, so the length stays at 20 and the edit is accepted.
  QTest::keyClicks(name, QStringLiteral("X"));
  QCOMPARE(name->text(), QStringLiteral("Twenty characters oX"));
  // Backspace leaves 19 characters, still more than 12. The Y would bring the name back to 20, and
  // that growth is refused.
  QTest::keyClick(name, Qt::Key_Backspace);
  QTest::keyClicks(name, QStringLiteral("Y"));
  QCOMPARE(name->text(), QStringLiteral("Twenty characters o"));
  // With one character selected, the next one would replace it and keep the length at 19. A
  // refusal can therefore come only from the character itself.
  QTest::keyClick(name, Qt::Key_Left, Qt::ShiftModifier);
  QKeyEvent euro(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x20AC)));  // no Latin-1 byte for it
  QApplication::sendEvent(name, &euro);
  QCOMPARE(name->text(), QStringLiteral("Twenty characters o"));

  // Group 0 is visited and left without typing. Neither loading nor leaving may shorten its 20
  // characters to 12.
  h.Group(0).Name = twenty;
  h.ClickRow(0);
  h.ClickRow(1);
  QCOMPARE(h.Group(0).Name, twenty);
}

// Each key goes through to the record and the row's label while the group is still on the page; no
// change of group is needed to store it.
void GeneralPageTest::nameEditsReachTheGroupAndItsRowAtOnce() {
  GroupHarness h;
  h.OpenGroups(3);
  h.ClickRow(2);
  auto* name = h.Find<QLineEdit>("EName");
  name->setFocus();
  // Clears any selection and goes to the end, so that the A is added to "G2" instead of replacing
  // it.
  name->end(false);
  QTest::keyClicks(name, QStringLiteral("A"));
  QCOMPARE(name->text(), QStringLiteral("G2A"));
  QCOMPARE(h.store.CurrentGroup(), 2);
  QCOMPARE(QString::fromStdString(h.Group(2).Name), QStringLiteral("G2A"));
  QCOMPARE(h.list->item(2)->text(), QStringLiteral(" 2 T/F G2A"));
  QTest::keyClicks(name, QStringLiteral("B"));
  QCOMPARE(h.list->item(2)->text(), QStringLiteral(" 2 T/F G2AB"));
  QCOMPARE(h.list->currentRow(), 2);
  QCOMPARE(h.changes.ModifiedFlag(), true);
  // Ctrl+Del in the name box deletes text, never the group.
  name->home(false);
  QTest::keyClick(name, Qt::Key_Delete, Qt::ControlModifier);
  QCOMPARE(h.store.Tables().GroupCount, 3);
  // The name is the single word "G2AB", so deleting from its start to the end of the word empties
  // the box.
  QCOMPARE(name->text(), QString());
}

// For craft type 87 the status button holds a planet type and opens a modal dialog; for craft type
// 40 the same button opens a menu. The test goes through a choice, a cancelled dialog and then the
// menu.
void GeneralPageTest::planetStatusUsesThePlanetPicker() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).CraftType = 87;
  h.Group(0).Status = 5;
  h.ShowStore();
  orlu::groups::ChoiceButton* status = h.Button("BStat");
  QCOMPARE(status->Caption(), QStringLiteral("Planet type $05"));
  // The answer is queued before the click, because click() does not return until the modal dialog
  // has been closed.
  h.prompts.AnswerModal([&](QDialog& planet) {
    // QCOMPARE and QVERIFY leave the function with a plain return when they fail, which a lambda
    // returning int does not allow. The inner void lambda takes that return, and the outer one
    // still goes on to answer the dialog.
    [&] {
      QCOMPARE(planet.objectName(), QStringLiteral("Planet"));
      QCOMPARE(planet.pos(), h.choices->PopupPoint());
      QCOMPARE(planet.size(), QSize(241, 128));
      QVERIFY(planet.windowFlags() & Qt::FramelessWindowHint);
    }();
    auto* two = planet.findChild<QToolButton*>(QStringLiteral("BitBtn5"));
    // The number in the object name is not the planet type: BitBtn5 is the button for type 2. If
    // it is absent or lacks its text or icon, 0 is returned and the caption check after the click
    // fails.
    if (!two || two->text() != QStringLiteral("2") || two->icon().isNull()) return 0;
    QTest::mouseClick(two, Qt::LeftButton);
    return planet.result();
  });
  status->click();
  QVERIFY(!h.OpenMenu());
  QCOMPARE(status->Caption(), QStringLiteral("Planet type $02"));
  QCOMPARE(status->Code(), 2);
  QCOMPARE(h.changes.ModifiedFlag(), true);

  // Closing it without a choice keeps the status.
  const int steps = h.document.History().count();
  h.prompts.AnswerModal([](QDialog& planet) {
    QTest::keyClick(&planet, Qt::Key_Escape);
    return planet.result();
  });
  status->click();
  QCOMPARE(status->Code(), 2);
  // A dialog closed with Escape must add no undo step, so the count equals the one taken before
  // the click.
  QCOMPARE(h.document.History().count(), steps);
  h.Store(0);
  QCOMPARE(h.Group(0).Status, 2);
  // Both queued answers were used, so each of the two clicks did open the dialog.
  QVERIFY(h.prompts.AllAnswersUsed());

  // Any other craft opens the status list.
  h.Group(0).CraftType = 40;
  h.ShowStore();
  // The stored status is still 2. It read "Planet type $02" for craft 87 and reads as a status
  // text now that the craft is 40.
  QCOMPARE(status->Caption(), QStringLiteral("Half Load Of Warheads"));
  status->click();
  QVERIFY(h.OpenMenu());
  // Still two dialogs in all: the third click opened the menu only.
  QCOMPARE(h.prompts.Asked(orlu::test::ScriptedPrompts::Kind::Modal).size(), size_t{2});
}

// Draws every planet type at 40 by 40 pixels and checks the size, an opaque middle, a transparent
// corner and a difference from the type before it.
void GeneralPageTest::planetPicturesDifferByType() {
  QImage previous;
  for (int type = 0; type < orlu::groups::TPlanet::kPlanetTypes; ++type) {
    const QImage picture = orlu::groups::TPlanet::PlanetPicture(type, 40).toImage();
    QCOMPARE(picture.size(), QSize(40, 40));
    QVERIFY(picture.pixelColor(20, 20).alpha() == 255);  // the planet fills the middle
    QVERIFY(picture.pixelColor(0, 39).alpha() == 0);     // on a clear ground
    // For type 0 the previous image is null and so never equal. After that only neighbouring types
    // are compared, so two equal pictures further apart would not be noticed.
    QVERIFY(picture != previous);
    previous = picture;
  }
}

// Clicking a caption panel gives the focus to the control it belongs to, unless that control is
// disabled.
void GeneralPageTest::labelPanelsMoveTheFocus() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).CraftType = 1;
  h.Group(0).Name = "Alpha";
  h.ShowStore();
  // QApplication::focusWidget() reports the focus of the active window, so the window has to be
  // active before the clicks.
  h.window.activateWindow();
  auto click = [&](const char* panel) { QTest::mouseClick(h.Find<orlu::groups::LabelPanel>(panel), Qt::LeftButton); };
  click("PCount");
  QCOMPARE(QApplication::focusWidget(), h.Find<QSpinBox>("SCnt"));
  click("PName");
  QCOMPARE(QApplication::focusWidget(), h.Find<QLineEdit>("EName"));
  // Reaching the name box through its panel also selects the whole name, so typing replaces it.
  QCOMPARE(h.Find<QLineEdit>("EName")->selectedText(), QStringLiteral("Alpha"));
  click("PPer");  // "Personal:" is disabled for an X-Wing
  // The focus stays where the previous click put it: a disabled target neither takes it nor clears
  // it.
  QCOMPARE(QApplication::focusWidget(), h.Find<QLineEdit>("EName"));
  click("Pon");
  QCOMPARE(QApplication::focusWidget(), h.Find<QSpinBox>("Son"));
}

void GeneralPageTest::supergroupChangeRebuildsTheChooserFromStoredGroups() {
  GroupHarness h;
  h.OpenGroups(2);
  auto* supergroup = h.Find<QSpinBox>("SGrp");
  supergroup->setValue(5);
  QCOMPARE(h.changes.ModifiedFlag(), true);
  // The value is in the group as it is set, and the chooser lists it at once.
  QCOMPARE(GroupHarness::Captions(h.choices->SupergroupMenu()), (QStringList{"Supergroup 0", "Supergroup 5"}));
  h.ClickRow(1);
  supergroup->setValue(2);
  // Supergroup 0 is listed although neither group uses it now. The others follow the order of the
  // groups and are not sorted, so the 5 of group 0 comes before the 2 of group 1.
  QCOMPARE(GroupHarness::Captions(h.choices->SupergroupMenu()),
           (QStringList{"Supergroup 0", "Supergroup 5", "Supergroup 2"}));
}

// The flag selects which of two paths has to bring the value back: the box losing the focus, or
// Store running while the text is still empty.
void GeneralPageTest::anEmptiedSpinBoxRestoresItsValue_data() {
  QTest::addColumn<bool>("leaveFirst");  // the focus leaves the box before the group is stored
  QTest::newRow("left, then stored") << true;
  QTest::newRow("stored while empty") << false;
}

// A count whose text is emptied keeps the value it had: the store writes it, nothing is marked
// changed, and "On:" and "Personal:" keep following it.
void GeneralPageTest::anEmptiedSpinBoxRestoresItsValue() {
  QFETCH(bool, leaveFirst);
  GroupHarness h;
  h.OpenGroups(2);
  h.Group(0).CraftCount = 4;
  h.Group(0).SpecialCraft = 4;
  h.Group(0).PlayerCraft = 3;
  h.ShowStore();
  // The window is really shown and waited for, because the first row depends on the focus moving
  // from one box to another.
  h.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&h.window));
  auto* count = h.Find<QSpinBox>("SCnt");
  count->setFocus();
  count->selectAll();
  QTest::keyClick(count, Qt::Key_Backspace);
  QCOMPARE(count->text(), QString());
  if (leaveFirst) {
    // Moving the focus to another box is what puts the 4 back into the empty text.
    h.Find<QSpinBox>("SWav")->setFocus();
    QCOMPARE(count->text(), QStringLiteral("4"));
  }
  h.Store(0);
  QCOMPARE(h.Group(0).CraftCount, 4);
  // If the empty text were read as 0, this maximum would be 255 and "On:" would have followed the
  // count down to 0.
  QCOMPARE(h.Find<QSpinBox>("Son")->maximum(), 4);
  QCOMPARE(h.Find<QSpinBox>("Sper")->maximum(), 4);
  QCOMPARE(h.Group(0).SpecialCraft, 4);
  QCOMPARE(h.Group(0).PlayerCraft, 3);
  QCOMPARE(h.changes.ModifiedFlag(), false);
}

void GeneralPageTest::aLongPasteKeepsTheFirstCharactersThatFit_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("before");  // the text with "|" where the paste goes
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("after");
  QTest::newRow("name, empty") << "EName"
                               << "|"
                               << "ABCDEFGHIJKLMNOP"
                               << "ABCDEFGHIJKL";
  // "RedOne" has 6 characters, which leaves room for 6 of the 10 pasted: ABCDEF goes in at the
  // cursor and "One" stays behind it.
  QTest::newRow("name, in the middle") << "EName"
                                       << "Red|One"
                                       << "ABCDEFGHIJ"
                                       << "RedABCDEFOne";
  QTest::newRow("cargo") << "ECargo"
                         << "|"
                         << "Heavy weapons crates"
                         << "Heavy weapon";
  // "Sp" leaves room for 10 characters, so "ecial deli" is taken and "very" is dropped.
  QTest::newRow("special cargo") << "ESpecial"
                                 << "Sp|"
                                 << "ecial delivery"
                                 << "Special deli";
  QTest::newRow("fits whole") << "EName"
                              << "|"
                              << "Short"
                              << "Short";
}

void GeneralPageTest::aLongPasteKeepsTheFirstCharactersThatFit() {
  QFETCH(QString, field);
  QFETCH(QString, before);
  QFETCH(QString, pasted);
  QFETCH(QString, after);
  GroupHarness h;
  h.OpenGroups(1);
  auto* edit = h.Find<orlu::groups::LimitedEdit>(qPrintable(field));
  QVERIFY(edit != nullptr);
  // The expected texts are built on a limit of 12, which the name and both cargo boxes share.
  QCOMPARE(edit->TypedLimit(), 12);
  // The index of the marker is also the cursor position once the marker has been removed from the
  // text.
  const qsizetype at = before.indexOf('|');
  edit->setText(QString(before).remove('|'));
  edit->setFocus();
  edit->setCursorPosition(int(at));
  QApplication::clipboard()->setText(pasted);
  edit->paste();
  QCOMPARE(edit->text(), after);
  // The cursor ends behind the part that was inserted; the 1 makes up for the marker. For
  // "Red|One" this is 3 + 12 - 7 + 1 = 9, after the 3 old and 6 new characters.
  QCOMPARE(edit->cursorPosition(), int(at + after.size() - before.size() + 1));
}

// Keyboard navigation and accessibility tools toggle a check box without a mouse press or key of
// the editor's: each toggle is a step of its own.
void GeneralPageTest::togglesMadeWithoutMouseOrKeysAreStepsOfTheirOwn() {
  GroupHarness h;
  h.OpenGroups(2);
  auto* orders = h.Find<QCheckBox>("COrder");
  auto* random = h.Find<QCheckBox>("SRandom");
  // The opening state is read and not assumed, so the test does not depend on the default of a new
  // group.
  const bool opened = h.Group(0).RespondsToOrders;
  // Two opposite toggles of the same box leave the record as it was. They must still count as two
  // steps, and the other box makes the third.
  orders->setChecked(!opened);
  orders->setChecked(opened);
  random->toggle();
  QCOMPARE(h.document.History().count(), 3);
  QCOMPARE(h.Group(0).RespondsToOrders, opened);
  // The first Undo takes back the random box and the second takes back the later toggle of COrder,
  // which leaves the state after its first toggle in both the record and the box.
  h.document.Undo();
  h.document.Undo();
  QCOMPARE(h.Group(0).RespondsToOrders, !opened);
  QCOMPARE(orders->isChecked(), !opened);
}

// Runs the slots in the order they are declared. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(GeneralPageTest)
#include "general_page_widget_test.moc"
