// The trigger row: showing and storing the four values, the "Ship Type" convention, and what the
// target button opens for each target type.
#include <QTest>

#include "groups/arrival_page.h"
#include "support/group_harness.h"
#include "widgets/trigger_row.h"

using orlu::groups::TriggerValues;
using orlu::groups::test::GroupHarness;

// The tests reach a trigger row either through the stored group and ShowStore, or directly with
// ShowTrigger and ReadTrigger. In the braced trigger values the second number is the target type
// and the third the target.
class TriggerRowTest : public QObject {
  Q_OBJECT

 private slots:
  void shipTypeTargetsShowPlusOneAndStoreMinusOne();
  void shipTypeCodeZeroIsStoredAs255AndShowsAsZeroAgain();
  void targetButtonOpensWhatItsTypeOffers();
  void specialTargetsShowTheirValueAndOpenNothing();
  void flightGroupsTargetsOfferTheSupergroupsInUse();
  void flightGroupTargetNamingNoGroupIsNotALabel();
  void orderTargetRowHasOnlyTypeAndTarget();
};

// A stored 4 shows as code 5, the TIE Fighter, and reads back as 4. Choosing the X-Wing, code 1,
// stores 0.
void TriggerRowTest::shipTypeTargetsShowPlusOneAndStoreMinusOne() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).ArrivalTrigger1.TargetType = 2;
  h.Group(0).ArrivalTrigger1.Target = 4;
  h.ShowStore();
  orlu::groups::TriggerRow& row = h.editor->Arrival().ArrivalTrigger1();
  QCOMPARE(row.TargetButton().Caption(), QStringLiteral("TIE Fighter"));
  QCOMPARE(row.TargetButton().Code(), 5);
  QCOMPARE(row.ReadTrigger().Target, 4);

  QVERIFY(h.Choose("BX1", QStringLiteral("X-Wing")));
  QCOMPARE(row.TargetButton().Code(), 1);
  h.Store(0);
  QCOMPARE(h.Group(0).ArrivalTrigger1.Target, 0);
}

// Changing the type keeps the button's code 0, which no craft name fits. Taking one away wraps the
// byte to 255, and showing 255 adds one and wraps back to 0, so the value survives the round trip.
void TriggerRowTest::shipTypeCodeZeroIsStoredAs255AndShowsAsZeroAgain() {
  GroupHarness h;
  h.OpenGroups(1);
  orlu::groups::TriggerRow& row = h.editor->Arrival().DepartureTrigger();
  row.ShowTrigger({2, 1, 0, 4});  // a "Flight Group" target holding 0
  QVERIFY(h.Choose("BDDet", QStringLiteral("Ship Type")));
  QCOMPARE(row.TargetButton().Code(), 0);
  QCOMPARE(row.TargetButton().Caption(), QStringLiteral("($00)"));
  QCOMPARE(row.ReadTrigger(), (TriggerValues{2, 2, 255, 4}));
  row.ShowTrigger({2, 2, 255, 4});
  QCOMPARE(row.TargetButton().Code(), 0);
  QCOMPARE(row.ReadTrigger().Target, 255);
}

void TriggerRowTest::targetButtonOpensWhatItsTypeOffers() {
  GroupHarness h;
  h.OpenGroups(2);
  struct Case {
    int type;
    const char* menu;
    int items;
    const char* first;
  };
  // Types 0, 7 and 12 are left out because they open nothing; the next test covers them. Type 8
  // lists one supergroup for two groups, as a number they share appears once.
  const Case cases[] = {
      {1, "apopgrp", 2, " 0 T/F G0"},  {2, "poptype", 74, "X-Wing"}, {3, "Pop", 7, "Starfighters"},
      {4, "Pop", 3, "Space Craft"},    {5, "Pop", 8, "Rebel"},       {6, "Popass", 30, "Hold Steady"},
      {8, "popsg", 1, "Supergroup 0"}, {9, "Pop", 5, "Novice"},
  };
  orlu::groups::TriggerRow& row = h.editor->Arrival().ArrivalTrigger2();
  for (const Case& c : cases) {
    row.ShowTrigger({0, static_cast<uint8_t>(c.type), 0, 0});
    row.TargetButton().click();
    QMenu* menu = h.OpenMenu();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QString::fromLatin1(c.menu));
    const QStringList captions = GroupHarness::Captions(menu);
    QCOMPARE(captions.size(), c.items);
    QCOMPARE(captions.front(), QString::fromLatin1(c.first));
    menu->hide();
  }
}

void TriggerRowTest::specialTargetsShowTheirValueAndOpenNothing() {
  GroupHarness h;
  h.OpenGroups(1);
  orlu::groups::TriggerRow& row = h.editor->Arrival().ArrivalTrigger1();
  for (uint8_t type : {0, 7, 12}) {
    row.ShowTrigger({0, type, 12, 0});
    row.TargetButton().click();
    // The click must open no menu and must leave the value 12 on the button.
    QVERIFY(!h.OpenMenu());
    QCOMPARE(row.TargetButton().Code(), 12);
  }
  row.ShowTrigger({0, 7, 12, 0});
  // With no name to show, the caption is the value in hexadecimal: 12 is $0C.
  QCOMPARE(row.TargetButton().Caption(), QStringLiteral("$0C"));
}

void TriggerRowTest::flightGroupsTargetsOfferTheSupergroupsInUse() {
  GroupHarness h;
  h.OpenGroups(4);
  // The repeated 3 and the unsorted order are deliberate input: the menu offers 0, 3 and 7, each
  // once and ascending.
  const uint8_t used[] = {3, 0, 3, 7};
  for (int i = 0; i < 4; ++i) h.Group(i).Supergroup = used[i];
  h.ShowStore();
  orlu::groups::TriggerRow& row = h.editor->Arrival().ArrivalTrigger1();
  row.ShowTrigger({0, 8, 0, 0});
  row.TargetButton().click();
  QCOMPARE(GroupHarness::Captions(h.OpenMenu()), (QStringList{"Supergroup 0", "Supergroup 3", "Supergroup 7"}));
  QVERIFY(h.Choose("BX1", QStringLiteral("Supergroup 7")));
  QCOMPARE(row.ReadTrigger().Target, 7);
}

// Only groups 0 and 1 exist, so target 9 has no label. The caption says so, but the number itself
// is kept, and reading the row does not alter the mission.
void TriggerRowTest::flightGroupTargetNamingNoGroupIsNotALabel() {
  GroupHarness h;
  h.OpenGroups(2);
  orlu::groups::TriggerRow& row = h.editor->Arrival().ArrivalTrigger1();
  row.ShowTrigger({0, 1, 9, 0});
  QCOMPARE(row.TargetButton().Caption(), QStringLiteral("Index out of range"));
  QCOMPARE(row.ReadTrigger().Target, 9);
}

// An order's target uses the same ship type rule as a trigger: stored 0 shows as craft 1, the
// X-Wing, and is stored as 0 again. Its panel holds just two choice buttons.
void TriggerRowTest::orderTargetRowHasOnlyTypeAndTarget() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).Orders[0].Target1Type = 2;
  h.Group(0).Orders[0].Target1 = 0;
  h.ShowStore();
  QCOMPARE(h.Button("bax1")->Caption(), QStringLiteral("X-Wing"));
  QCOMPARE(h.Find<QWidget>("PAT1")->findChildren<orlu::groups::ChoiceButton*>().size(), 2);
  h.Store(0);
  QCOMPARE(h.Group(0).Orders[0].Target1, 0);
}

QTEST_MAIN(TriggerRowTest)
#include "trigger_row_widget_test.moc"
