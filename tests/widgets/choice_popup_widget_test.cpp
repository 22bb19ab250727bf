// Choice buttons and their popups: what each button offers, what a choice writes to the button,
// and when it marks the mission changed.
#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <set>

#include "support/group_harness.h"
#include "vocabulary/naming.h"
#include "widgets/choice_popup.h"

using orlu::groups::test::GroupHarness;
namespace V = orlu::vocabulary;

// Each test builds its own GroupHarness, so no mission, button or change mark carries over from
// one slot to the next. The usual path is OpenGroups, then direct writes through Group, then
// ShowStore to bring those writes into the controls, then Choose or a click, and last a comparison
// of button, stored group and ModifiedFlag. A direct write without ShowStore leaves the controls
// at their old values, which one test uses on purpose.
class ChoicePopupTest : public QObject {
  Q_OBJECT

 private slots:
  void builtMenuHasAHiddenDummyAndOneNamedItemPerRow();
  void everyButtonOffersItsTableOrMenu();
  void choosingWritesCaptionCodeAndTheChangeMark();
  void conditionsShowBoldUnlessNothingOrIndifferent();
  void newTargetTypeKeepsTheTargetCode();
  void boardingOrderSetsRepeatOnTheOrderButtonOnly();
  void craftTypeMenuHasItsSubmenusAndInertItems();
  void ordersMenuHasTwoColumnsOfEveryOrder();
  void keyboardOpensThePopupBelowItsButton();
  void everyChoiceFollowsTheStoredCraftForPersonal();
  void newIffRelabelsTheRowAndMovesItInTheGroupChooser();
  void closingWithoutAChoiceChangesNothing();
};

// Eight table rows give nine actions: the dummy takes index 0, so row n of the table is items[n],
// counted from one.
void ChoicePopupTest::builtMenuHasAHiddenDummyAndOneNamedItemPerRow() {
  GroupHarness h;
  QMenu* menu = h.choices->BuildChoicePopup(V::WarheadTable, 8, {});
  QCOMPARE(menu->objectName(), QStringLiteral("Pop"));
  const QList<QAction*> items = menu->actions();
  QCOMPARE(items.size(), 9);
  QCOMPARE(items[0]->text(), QStringLiteral("Dummy"));
  QVERIFY(!items[0]->isEnabled());
  QVERIFY(!items[0]->isVisible());
  // Row order, not code order: "Heavy Rockets" (2) is row 6.
  QCOMPARE(items[6]->objectName(), QStringLiteral("PopItem6"));
  QCOMPARE(items[6]->text(), QStringLiteral("Heavy Rockets"));
  // The action's data carries the code, which is what a choice hands on. Row 6 carries 2, so a
  // menu that used the row number would fail here.
  QCOMPARE(items[6]->data().toInt(), 2);
  // Captions leaves the hidden dummy out, so the item counts in the other tests are counts of real
  // choices.
  QCOMPARE(GroupHarness::Captions(menu).size(), 8);
  delete menu;
}

void ChoicePopupTest::everyButtonOffersItsTableOrMenu() {
  GroupHarness h;
  h.OpenGroups(3);
  // The group menu has entries for the IFFs beside those for its groups. Captions lists the groups
  // alone, so BHarr and BHdep still count three whatever IFF the groups have.
  h.Group(2).Iff = 1;
  h.ShowStore();
  struct Case {
    const char* button;
    const char* menu;
    int items;
    const char* first;
  };
  // Popups built from a table share the object name "Pop", so the item count and first caption
  // have to tell them apart: BCond1 and bconp both start with "Nothing" but offer 19 and 12 items.
  // The button names are looked up as spelled, mixed case included.
  const Case cases[] = {
      {"BType", "poptype", 74, "X-Wing"},
      {"Biff", "Pop", 8, "Rebel"},
      {"BMiss", "Pop", 8, "none"},
      {"BStat", "Pop", 7, "Normal"},
      {"BSet", "Pop", 6, "All"},
      {"BPilot", "Pop", 5, "Novice"},
      {"BMark", "Pop", 4, "Red"},
      {"BBeam", "Pop", 3, "No Beam"},
      {"BForm", "Pop", 19, "Vic"},
      {"BMod1", "Pop", 9, "100%"},
      {"BMod2", "Pop", 9, "100%"},
      {"BDMod", "Pop", 9, "100%"},
      {"BDet1", "Pop", 10, "none"},
      {"BDet2", "Pop", 10, "none"},
      {"BDDet", "Pop", 10, "none"},
      {"BCond1", "Pop", 19, "Nothing"},
      {"BCond2", "Pop", 19, "Nothing"},
      {"BDC", "Pop", 19, "Nothing"},
      {"BHarr", "apopgrp", 3, " 0 T/F G0"},
      {"BHdep", "apopgrp", 3, " 0 T/F G0"},
      {"Bass", "Popass", 30, "Hold Steady"},
      {"BAdet1", "Pop", 10, "none"},
      {"badet2", "Pop", 10, "none"},
      {"BModP", "Pop", 5, "100%"},
      {"BModS", "Pop", 5, "100%"},
      {"BModB", "Pop", 5, "100%"},
      {"bconp", "Pop", 12, "Nothing"},
      {"bcons", "Pop", 12, "Nothing"},
      {"bconb", "Pop", 12, "Nothing"},
  };
  for (const Case& c : cases) {
    orlu::groups::ChoiceButton* button = h.Button(c.button);
    QVERIFY2(button, c.button);
    button->click();
    QMenu* menu = h.OpenMenu();
    QVERIFY2(menu, c.button);
    QCOMPARE(menu->objectName(), QString::fromLatin1(c.menu));
    const QStringList captions = GroupHarness::Captions(menu);
    QCOMPARE(captions.size(), c.items);
    QCOMPARE(captions.front(), QString::fromLatin1(c.first));
    // One chooser serves all the buttons and remembers which one opened the popup, because a
    // choice is written back to that button.
    QCOMPARE(h.choices->Button(), button);
    // The popup is closed before the next round so that OpenMenu finds the next button's menu and
    // not this one.
    menu->hide();
  }
  // Opening and closing every popup in the table is no change as long as nothing is chosen.
  QCOMPARE(h.changes.ModifiedFlag(), false);
}

void ChoicePopupTest::choosingWritesCaptionCodeAndTheChangeMark() {
  GroupHarness h;
  h.OpenGroups(2);
  h.Group(0).CraftType = 70;
  h.ShowStore();
  orlu::groups::ChoiceButton* type = h.Button("BType");
  // Code 70 reads "Satellite 1" when loaded and "COMM SAT 1" in the menu. The caption can
  // therefore change while the value does not, and the change mark must follow the code, not the
  // caption.
  QCOMPARE(type->Caption(), QStringLiteral("Satellite 1"));

  // The same value again: the menu's caption, no change mark.
  QVERIFY(h.Choose("BType", QStringLiteral("COMM SAT 1")));
  QCOMPARE(type->Caption(), QStringLiteral("COMM SAT 1"));
  QCOMPARE(type->Code(), 70);
  QCOMPARE(h.changes.ModifiedFlag(), false);

  QVERIFY(h.Choose("BType", QStringLiteral("TIE Bomber")));
  QCOMPARE(type->Caption(), QStringLiteral("TIE Bomber"));
  QCOMPARE(type->Code(), 7);
  QCOMPARE(h.changes.ModifiedFlag(), true);
  // A new craft type reaches the group and its list row at once.
  QCOMPARE(h.Group(0).CraftType, 7);
  // The list label contains the craft's short name, so it has to be rebuilt with the choice. The
  // test makes no Store call before looking at it.
  QCOMPARE(h.list->item(0)->text(), QStringLiteral(" 0 T/B G0"));

  QVERIFY(h.Choose("BMiss", QStringLiteral("Heavy Rockets")));
  QCOMPARE(h.Button("BMiss")->Code(), 2);
  QCOMPARE(h.Group(0).Warhead, 2);  // every choice reaches the group at once
}

// The choices alternate between a bold and a plain condition, so each check needs the font to have
// switched since the one before; a button that kept its last state would fail.
void ChoicePopupTest::conditionsShowBoldUnlessNothingOrIndifferent() {
  GroupHarness h;
  h.OpenGroups(1);
  orlu::groups::ChoiceButton* condition = h.Button("BCond1");
  QVERIFY(!condition->Bold());
  QVERIFY(h.Choose("BCond1", QStringLiteral("Destroyed")));
  QVERIFY(condition->Bold());
  QVERIFY(h.Choose("BCond1", QStringLiteral("Indifferent")));
  QVERIFY(!condition->Bold());
  QVERIFY(h.Choose("BCond1", QStringLiteral("Hull Damage")));
  QVERIFY(condition->Bold());
  QVERIFY(h.Choose("BCond1", QStringLiteral("Nothing")));
  QVERIFY(!condition->Bold());
}

void ChoicePopupTest::newTargetTypeKeepsTheTargetCode() {
  GroupHarness h;
  // Five groups are opened so that target 3 names an existing group and the button can show its
  // label.
  h.OpenGroups(5);
  h.Group(0).ArrivalTrigger1.TargetType = 1;
  h.Group(0).ArrivalTrigger1.Target = 3;
  h.ShowStore();
  QCOMPARE(h.Button("BX1")->Caption(), QStringLiteral(" 3 T/F G3"));
  QVERIFY(h.Choose("BDet1", QStringLiteral("Ship Type")));
  // The button keeps code 3 and only its meaning changes, from group 3 to craft 3, the A-Wing.
  QCOMPARE(h.Button("BX1")->Code(), 3);
  QCOMPARE(h.Button("BX1")->Caption(), QStringLiteral("A-Wing"));
  QCOMPARE(h.changes.ModifiedFlag(), true);
  h.Store(0);
  QCOMPARE(h.Group(0).ArrivalTrigger1.TargetType, 2);
  // Ship type targets are stored one below the button's code, so 3 on the button becomes 2 in the
  // group.
  QCOMPARE(h.Group(0).ArrivalTrigger1.Target, 2);
}

// The target button bax1 and the order button Bass can offer the same orders, but only a boarding
// order chosen on Bass resets the repeat count to 1. The starting value 4 shows which choices left
// it alone.
void ChoicePopupTest::boardingOrderSetsRepeatOnTheOrderButtonOnly() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).Orders[0].Repeat = 4;
  h.ShowStore();
  auto* repeat = h.Find<QSpinBox>("srep");
  // The target type comes first, because it decides which menu bax1 opens; with "Assignment" that
  // is the orders.
  QVERIFY(h.Choose("BAdet1", QStringLiteral("Assignment")));
  QVERIFY(h.Choose("bax1", QStringLiteral("Board And Seize Cargo")));
  QCOMPARE(h.Button("bax1")->Code(), 13);
  QCOMPARE(repeat->value(), 4);
  QVERIFY(h.Choose("Bass", QStringLiteral("Attack Target")));
  QCOMPARE(repeat->value(), 4);
  QVERIFY(h.Choose("Bass", QStringLiteral("Board And Seize Cargo")));
  QCOMPARE(h.Button("Bass")->Code(), 13);
  QCOMPARE(repeat->value(), 1);
  // The count is already 1 from the previous boarding order, so it is moved to 3 to make the
  // second reset visible.
  repeat->setValue(3);
  QVERIFY(h.Choose("Bass", QStringLiteral("Board And Repair")));
  QCOMPARE(repeat->value(), 1);
}

void ChoicePopupTest::craftTypeMenuHasItsSubmenusAndInertItems() {
  GroupHarness h;
  h.OpenGroups(1);
  QMenu* poptype = h.choices->CraftTypeMenu();
  QStringList top;
  for (QAction* a : poptype->actions()) top << a->text();
  QCOMPARE(top, (QStringList{"Rebel fighters", "Imperial fighters", "Starships", "Transport Craft", "Freighter Craft",
                             "Utility Craft", "Base Craft", "Space Objects"}));
  QMenu* base = poptype->actions()[6]->menu();
  QStringList baseItems;
  for (QAction* a : base->actions()) baseItems << (a->isSeparator() ? QStringLiteral("-") : a->text());
  // The doubled ampersand is Qt's way to show a plain one in a menu text; a single one would mark
  // a shortcut letter.
  QCOMPARE(baseItems, (QStringList{"Platforms", "Containers", "Factory XG-17", "-", "R&&D Facility", "Warhead Launcher",
                                   "Laser Battery"}));
  const int before = h.Button("BType")->Code();
  // Choose succeeds because the item is there and can be picked, but it carries no craft: the code
  // and the change mark stay as they were.
  QVERIFY(h.Choose("BType", QStringLiteral("Warhead Launcher")));
  QCOMPARE(h.Button("BType")->Code(), before);
  QCOMPARE(h.changes.ModifiedFlag(), false);
  QVERIFY(h.Choose("BType", QStringLiteral("Container E")));
  QCOMPARE(h.Button("BType")->Code(), 55);
}

void ChoicePopupTest::ordersMenuHasTwoColumnsOfEveryOrder() {
  GroupHarness h;
  QMenu* popass = h.choices->OrderMenu();
  std::set<int> codes;
  // Only the menu's direct children are searched, and actions without a text are skipped. An
  // action without data reads as 0 and would put that code into the set even if no order item
  // offered it.
  for (QAction* a : popass->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!a->text().isEmpty()) codes.insert(a->data().toInt());
  }
  std::set<int> orders;
  for (const auto& row : V::OrderTable) orders.insert(row.Code);
  // Comparing sets finds a missing order as well as an extra one, but not an order listed twice.
  QCOMPARE(codes, orders);
  // Two columns: the first item of the second column sits beside the first item.
  popass->popup(QPoint(0, 0));
  const QList<QPushButton*> buttons = popass->findChildren<QPushButton*>();
  QPushButton* first = nullptr;
  QPushButton* deliver = nullptr;
  for (QPushButton* b : buttons) {
    if (b->text() == QStringLiteral("Hold Steady")) first = b;
    if (b->text() == QStringLiteral("Board And Deliver Cargo")) deliver = b;
  }
  QVERIFY(first && deliver);
  // Equal y with a larger x means that "Board And Deliver Cargo" heads the second column. The
  // positions are valid only because the menu was popped up, and so laid out, beforehand.
  QCOMPARE(deliver->y(), first->y());
  QVERIFY(deliver->x() > first->x());
  popass->hide();
}

void ChoicePopupTest::keyboardOpensThePopupBelowItsButton() {
  GroupHarness h;
  h.OpenGroups(1);
  orlu::groups::ChoiceButton* form = h.Button("BForm");
  orlu::groups::ChoiceButton* iff = h.Button("Biff");
  // A mouse press elsewhere records that button's corner...
  QTest::mousePress(form, Qt::LeftButton);
  QTest::mouseRelease(form, Qt::LeftButton);
  QCOMPARE(h.choices->PopupPoint(), form->mapToGlobal(QPoint(0, form->height())));
  h.OpenMenu()->hide();
  // ...but a button pressed from the keyboard opens at its own.
  iff->setFocus();
  // Space presses the button without any mouse press, so the point recorded for BForm is still
  // there. Unless it is replaced, this popup would open under the wrong button.
  QTest::keyClick(iff, Qt::Key_Space);
  const QPoint below = iff->mapToGlobal(QPoint(0, iff->height()));
  QCOMPARE(h.choices->PopupPoint(), below);
  QMenu* menu = h.OpenMenu();
  QVERIFY(menu);
  QCOMPARE(menu->objectName(), QStringLiteral("Pop"));
  // Qt shifts a popup that does not fit on the screen, so this equality needs room below the
  // button.
  QCOMPARE(menu->pos(), below);
  menu->hide();
}

// The group's craft type is changed behind the controls, and then an unrelated button is used. The
// personal box must take its state from the stored craft: enabled for 7, disabled for 1.
void ChoicePopupTest::everyChoiceFollowsTheStoredCraftForPersonal() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).CraftType = 1;
  h.ShowStore();
  auto* personal = h.Find<QSpinBox>("Sper");
  QVERIFY(!personal->isEnabled());  // X-Wing
  h.Group(0).CraftType = 7;         // stored, not yet shown
  QVERIFY(h.Choose("BMark", QStringLiteral("Gold")));
  QVERIFY(personal->isEnabled());
  h.Group(0).CraftType = 1;
  QVERIFY(h.Choose("BModP", QStringLiteral("50%")));
  QVERIFY(!personal->isEnabled());
}

void ChoicePopupTest::newIffRelabelsTheRowAndMovesItInTheGroupChooser() {
  GroupHarness h;
  h.OpenGroups(3);
  // All groups start with the same IFF, so the move of group 1 is the only thing that can alter
  // the menu's order.
  for (int i = 0; i < 3; ++i) h.Group(i).Iff = 0;
  h.ShowStore();
  h.ClickRow(1);
  QCOMPARE(h.store.CurrentGroup(), 1);
  QVERIFY(h.Choose("Biff", QStringLiteral("Imperial")));
  QCOMPARE(h.Group(1).Iff, 1);
  QMenu* groups = h.choices->GroupMenu();
  // The chooser sorts by IFF first and by group number within it, so group 1 now comes after group
  // 2.
  QCOMPARE(GroupHarness::Captions(groups), (QStringList{" 0 T/F G0", " 2 T/F G2", " 1 T/F G1"}));
  QCOMPARE(groups->actions()[1]->text(), QStringLiteral("Imperial"));
  QVERIFY(groups->actions()[1]->isVisible());
  // Relabelling the row must not lose the selection, since the current group is the one that
  // choices are written to.
  QCOMPARE(h.list->currentRow(), 1);
}

void ChoicePopupTest::closingWithoutAChoiceChangesNothing() {
  GroupHarness h;
  h.OpenGroups(1);
  orlu::groups::ChoiceButton* pilot = h.Button("BPilot");
  const QString caption = pilot->Caption();
  pilot->click();
  QMenu* menu = h.OpenMenu();
  QVERIFY(menu);
  // Escape closes the popup without triggering an action, so no choice is delivered.
  QTest::keyClick(menu, Qt::Key_Escape);
  QVERIFY(!menu->isVisible());
  QCOMPARE(pilot->Caption(), caption);
  QCOMPARE(h.changes.ModifiedFlag(), false);
}

QTEST_MAIN(ChoicePopupTest)
#include "choice_popup_widget_test.moc"
