// The Arrival, Assignments and Goals pages: what they show, what they store, and their controls.
#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "groups/assignments_page.h"
#include "support/group_harness.h"

using orlu::groups::test::GroupHarness;

// Checks the group editor's pages through their own controls. The tests other than the last build
// a GroupHarness, write raw numbers into a group record, and call ShowStore or click a row to
// bring them into the controls; Store or another selection then writes the controls back.
// ShowStore also clears the modified flag, so a flag found set later comes from the control the
// test worked. A record changed directly stays out of sight until one of those two steps runs. The
// last test needs no window and works on a single ChoiceButton.
class GroupPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void arrivalShowsAndStoresEveryField();
  void mothershipNamingNoGroupIsShownAndKept();
  void hangarOrHyperspaceMarksTheChange();
  void secondsStepByFiveButKeepOtherValues();
  void arrivalMinutesAbove59AreKept();
  void departureConditionWeightFollowsTheGroup();
  void switchingOrdersStoresTheOrderShown();
  void aGroupChangeShowsAssignmentOneAgain();
  void ordersKeepStoredValuesOutsideTheirRanges();
  void goalsShowTheirTextsAndWeights();
  void goalRowsLineUp();
  void longCaptionsNeitherWidenTheWindowNorMoveTheirRow();
  void aCaptionThatDoesNotFitIsCutShortWithItsHint();
};

void GroupPagesTest::arrivalShowsAndStoresEveryField() {
  GroupHarness h;
  h.OpenGroups(3);
  orlu::store::TGroupRecord& g = h.Group(0);
  g.ArrivalTrigger1.Condition = 2;
  g.ArrivalTrigger1.TargetType = 1;
  // Target is read through TargetType: with type 1 it is a group index, so 2 shows the third
  // group, G2. With type 5 below, Target 1 reads "Imperial", and with type 3, Target 3 reads
  // "Starships".
  g.ArrivalTrigger1.Target = 2;
  g.ArrivalTrigger1.Amount = 4;
  g.ArrivalTrigger2.Condition = 0;
  g.ArrivalTrigger2.TargetType = 5;
  g.ArrivalTrigger2.Target = 1;
  g.ArrivalTrigger2.Amount = 9;
  g.DepartureTrigger.Condition = 10;
  g.DepartureTrigger.TargetType = 3;
  g.DepartureTrigger.Target = 3;
  g.DepartureTrigger.Amount = 7;
  g.ArrivalMinutes = 4;
  g.ArrivalSeconds = 30;
  g.ArriveByHyperspace = false;
  g.DepartByHyperspace = true;
  g.ArrivalMothership = 1;
  g.DepartureMothership = 2;
  h.ShowStore();
  QCOMPARE(h.Button("BMod1")->Caption(), QStringLiteral("At least one"));
  QCOMPARE(h.Button("BDet1")->Caption(), QStringLiteral("Flight Group"));
  QCOMPARE(h.Button("BX1")->Caption(), QStringLiteral(" 2 T/F G2"));
  QCOMPARE(h.Button("BCond1")->Caption(), QStringLiteral("Destroyed"));
  QCOMPARE(h.Button("BX2")->Caption(), QStringLiteral("Imperial"));
  QCOMPARE(h.Button("BMod2")->Caption(), QStringLiteral("You"));
  QCOMPARE(h.Button("BDX")->Caption(), QStringLiteral("Starships"));
  QCOMPARE(h.Button("BDC")->Caption(), QStringLiteral("Indifferent"));
  QCOMPARE(h.Find<QSpinBox>("SMin")->value(), 4);
  QCOMPARE(h.Find<QSpinBox>("SSec")->value(), 30);
  QVERIFY(h.Find<QToolButton>("sahangar")->isChecked());
  QVERIFY(h.Find<QToolButton>("sdhyper")->isChecked());
  QCOMPARE(h.Button("BHarr")->Caption(), QStringLiteral(" 1 T/F G1"));
  QCOMPARE(h.Button("BHdep")->Caption(), QStringLiteral(" 2 T/F G2"));

  QVERIFY(h.Choose("BHarr", QStringLiteral(" 2 T/F G2")));
  QCOMPARE(h.changes.ModifiedFlag(), true);
  // This has to be a copy: g refers to the record in the store, so comparing it after Store would
  // compare the record with itself. Comparing whole records also catches a page that alters a
  // field nobody touched.
  orlu::store::TGroupRecord expected = g;
  expected.ArrivalMothership = 2;
  h.Store(0);
  QCOMPARE(h.Group(0), expected);
}

void GroupPagesTest::mothershipNamingNoGroupIsShownAndKept() {
  GroupHarness h;
  h.OpenGroups(5);
  // Five groups have the indexes 0 to 4, so 7 names none of them. The button shows a substitute
  // text but must still hand back 7, or merely looking at such a group would change the mission.
  h.Group(0).ArrivalMothership = 7;
  h.ShowStore();
  QCOMPARE(h.Button("BHarr")->Caption(), QStringLiteral("Index out of range"));
  h.Store(0);
  QCOMPARE(h.Group(0).ArrivalMothership, 7);
}

void GroupPagesTest::hangarOrHyperspaceMarksTheChange() {
  GroupHarness h;
  h.OpenGroups(1);
  // Starting from the hangar makes the click a real change. The two buttons exclude each other, so
  // checking one must release the other.
  h.Group(0).ArriveByHyperspace = false;
  h.ShowStore();
  QTest::mouseClick(h.Find<QToolButton>("sahyper"), Qt::LeftButton);
  QVERIFY(!h.Find<QToolButton>("sahangar")->isChecked());
  QCOMPARE(h.changes.ModifiedFlag(), true);
  h.Store(0);
  QVERIFY(h.Group(0).ArriveByHyperspace);
}

void GroupPagesTest::secondsStepByFiveButKeepOtherValues() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).ArrivalSeconds = 7;
  h.ShowStore();
  auto* seconds = h.Find<QSpinBox>("SSec");
  QCOMPARE(seconds->value(), 7);
  h.Store(0);
  QCOMPARE(h.Group(0).ArrivalSeconds, 7);
  // The 7 was shown and stored without being rounded to a multiple of five. Stepping is tried from
  // 0, giving 5 and then 10.
  seconds->setValue(0);
  seconds->stepBy(1);
  QCOMPARE(seconds->value(), 5);
  seconds->stepBy(1);
  QCOMPARE(seconds->value(), 10);
}

void GroupPagesTest::arrivalMinutesAbove59AreKept() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).ArrivalMinutes = 75;  // as in Beef07.tie
  // QSpinBox clamps a value to its maximum, so a limit of 59 would show 75 as 59 and the next
  // Store would write 59 into the record.
  h.Group(0).ArrivalSeconds = 75;
  h.ShowStore();
  QCOMPARE(h.Find<QSpinBox>("SMin")->value(), 75);
  QCOMPARE(h.Find<QSpinBox>("SSec")->value(), 75);
  h.Store(0);
  QCOMPARE(h.Group(0).ArrivalMinutes, 75);
  QCOMPARE(h.Group(0).ArrivalSeconds, 75);
}

void GroupPagesTest::departureConditionWeightFollowsTheGroup() {
  GroupHarness h;
  h.OpenGroups(2);
  h.Group(0).DepartureTrigger.Condition = 2;
  h.Group(1).DepartureTrigger.Condition = 0;
  h.ShowStore();
  QVERIFY(h.Button("BDC")->Bold());
  // No ShowStore comes between the two checks, so the row change alone has to renew the weight.
  // Condition 2 is bold and 0 is plain; a weight left over from the first group would fail here.
  h.ClickRow(1);
  QVERIFY(!h.Button("BDC")->Bold());
  QCOMPARE(h.Button("BDC")->Caption(), QStringLiteral("Nothing"));
}

void GroupPagesTest::switchingOrdersStoresTheOrderShown() {
  GroupHarness h;
  h.OpenGroups(1);
  auto* speed = h.Find<QSpinBox>("sspd");
  QTest::mouseClick(h.Find<QToolButton>("sass2"), Qt::LeftButton);
  QCOMPARE(h.editor->Assignments().CurrentOrder(), 1);
  speed->setValue(8);
  QVERIFY(h.Choose("Bass", QStringLiteral("Attack Escorts")));
  // Leaving the second assignment is what stores it: no Store call is made in this test. Speed 8
  // and the order must land in Orders[1], the assignment being left, before the controls fill from
  // Orders[2].
  QTest::mouseClick(h.Find<QToolButton>("sass3"), Qt::LeftButton);
  QCOMPARE(h.Group(0).Orders[1].Speed, 8);
  QCOMPARE(h.Group(0).Orders[1].Order, 8);
  QCOMPARE(speed->value(), h.Group(0).Orders[2].Speed);
  QTest::mouseClick(h.Find<QToolButton>("sass2"), Qt::LeftButton);
  QCOMPARE(speed->value(), 8);
  QCOMPARE(h.Button("Bass")->Caption(), QStringLiteral("Attack Escorts"));
}

void GroupPagesTest::aGroupChangeShowsAssignmentOneAgain() {
  GroupHarness h;
  h.OpenGroups(2);
  // Order 7 gives the group's first assignment a text of its own. If the page stayed on the third
  // assignment after the row change, Bass would show Orders[2] instead.
  h.Group(1).Orders[0].Order = 7;
  QTest::mouseClick(h.Find<QToolButton>("sass3"), Qt::LeftButton);
  h.ClickRow(1);
  QVERIFY(h.Find<QToolButton>("sass1")->isChecked());
  QCOMPARE(h.editor->Assignments().CurrentOrder(), 0);
  QCOMPARE(h.Button("Bass")->Caption(), QStringLiteral("Attack Target"));
}

void GroupPagesTest::ordersKeepStoredValuesOutsideTheirRanges() {
  GroupHarness h;
  h.OpenGroups(1);
  h.Group(0).Orders[0].Speed = 12;
  h.Group(0).Orders[0].Wait = 255;
  h.Group(0).Orders[0].Order = 27;  // no row
  h.ShowStore();
  QCOMPARE(h.Find<QSpinBox>("sspd")->value(), 12);
  // A number without a row in the order list is shown as its hexadecimal byte: 27 is 1 * 16 + 11,
  // hence $1B. The text is for display, and the stored 27 must survive.
  QCOMPARE(h.Button("Bass")->Caption(), QStringLiteral("($1B)"));
  const orlu::store::TGroupRecord before = h.Group(0);
  h.Store(0);
  QCOMPARE(h.Group(0), before);
}

void GroupPagesTest::goalsShowTheirTextsAndWeights() {
  GroupHarness h;
  h.OpenGroups(1);
  // Goal amounts are numbered differently from trigger amounts: "At least one" is 2 here, but 4 in
  // the arrival trigger of the first test.
  h.Group(0).PrimaryAmount = 2;
  h.Group(0).PrimaryCondition = 2;
  h.Group(0).SecondaryCondition = 0;
  h.Group(0).BonusCondition = 11;
  h.ShowStore();
  QCOMPARE(h.Button("BModP")->Caption(), QStringLiteral("At least one"));
  QCOMPARE(h.Button("bconp")->Caption(), QStringLiteral("Destroyed"));
  QVERIFY(h.Button("bconp")->Bold());
  // Conditions 0 and 10 are drawn plain and others bold, even a number without a text such as 11.
  // Choosing "Indifferent" below moves the bonus goal from 11 to 10 and so takes its bold away.
  QVERIFY(!h.Button("bcons")->Bold());
  QCOMPARE(h.Button("bconb")->Caption(), QStringLiteral("($0B)"));
  QVERIFY(h.Button("bconb")->Bold());
  QVERIFY(h.Choose("bconb", QStringLiteral("Indifferent")));
  QVERIFY(!h.Button("bconb")->Bold());
  QVERIFY(h.Choose("bcons", QStringLiteral("Nothing")));
  QVERIFY(!h.Button("bcons")->Bold());
  QVERIFY(h.Choose("BModS", QStringLiteral("All but one")));
  h.Store(0);
  QCOMPARE(h.Group(0).BonusCondition, 10);
  QCOMPARE(h.Group(0).SecondaryAmount, 3);
  QCOMPARE(h.Group(0).PrimaryCondition, 2);
}

void GroupPagesTest::goalRowsLineUp() {
  GroupHarness h;
  h.OpenGroups(1);
  h.notebook->setCurrentIndex(static_cast<int>(orlu::groups::GroupTabIndex::Goals));
  QApplication::processEvents();
  // Primary, Secondary and Bonus have labels of different widths; their buttons still line up.
  const char* columns[][3] = {{"BModP", "BModS", "BModB"}, {"bconp", "bcons", "bconb"}};
  for (const auto& column : columns) {
    // Positions are mapped to the window because x() is relative to a widget's parent, and buttons
    // in different parents could not be compared by it.
    const int x = h.Button(column[0])->mapTo(&h.window, QPoint(0, 0)).x();
    for (const char* other : {column[1], column[2]}) QCOMPARE(h.Button(other)->mapTo(&h.window, QPoint(0, 0)).x(), x);
  }
}

void GroupPagesTest::longCaptionsNeitherWidenTheWindowNorMoveTheirRow() {
  GroupHarness h;
  h.OpenGroups(2);
  orlu::store::TGroupRecord& g = h.Group(1);
  g.CraftType = 22;                  // "Assault Transport"
  g.ArrivalTrigger1.Condition = 12;  // "Completed Mission"
  g.ArrivalTrigger1.TargetType = 2;  // "Ship Type"
  // Ship type targets are stored one below the craft code, so this 22 stands for craft 23, not for
  // the CraftType 22 set above.
  g.ArrivalTrigger1.Target = 22;
  h.ShowStore();
  h.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&h.window));
  // At its minimum size the window has no slack. A caption that raised the minimum would force the
  // window to grow, so both the hint and the size are watched.
  h.window.resize(h.window.minimumSizeHint());
  QApplication::processEvents();
  const QSize before = h.window.size();
  const QSize minimum = h.window.minimumSizeHint();
  for (const orlu::groups::GroupTabIndex tab :
       {orlu::groups::GroupTabIndex::General, orlu::groups::GroupTabIndex::Arrival}) {
    h.notebook->setCurrentIndex(static_cast<int>(tab));
    h.ClickRow(1);
    QApplication::processEvents();
    QCOMPARE(h.window.minimumSizeHint(), minimum);
    QCOMPARE(h.window.size(), before);
    // Going back to the group with short captions lets the next page start from them, so the
    // switch to the long ones happens on both pages.
    h.ClickRow(0);
    QApplication::processEvents();
  }
  // The second arrival row keeps the columns of the first, whatever the first one shows.
  h.ClickRow(1);
  QApplication::processEvents();
  QCOMPARE(h.Button("BCond1")->Caption(), QStringLiteral("Completed Mission"));
  const char* columns[][2] = {{"BMod1", "BMod2"}, {"BDet1", "BDet2"}, {"BX1", "BX2"}, {"BCond1", "BCond2"}};
  for (const auto& column : columns) {
    // Rectangles in window coordinates give the column's left edge and width. Top and height are
    // not compared, as the buttons sit in two rows.
    const QRect first(h.Button(column[0])->mapTo(&h.window, QPoint(0, 0)), h.Button(column[0])->size());
    const QRect second(h.Button(column[1])->mapTo(&h.window, QPoint(0, 0)), h.Button(column[1])->size());
    QCOMPARE(second.x(), first.x());
    QCOMPARE(second.width(), first.width());
  }
}

void GroupPagesTest::aCaptionThatDoesNotFitIsCutShortWithItsHint() {
  orlu::groups::ChoiceButton button(QStringLiteral("BType"));
  button.SetChoice(QStringLiteral("Assault Transport"), 22);
  // The minimum width does not follow the caption, so at this size "Assault Transport" cannot fit
  // and has to be cut.
  button.resize(button.minimumSizeHint());
  QVERIFY(button.ShownCaption() != button.Caption());
  // 0x2026 is the single ellipsis character, not three full stops.
  QVERIFY(button.ShownCaption().endsWith(QChar(0x2026)));
  QCOMPARE(button.Hint(), QStringLiteral("Assault Transport"));
  QCOMPARE(button.Caption(), QStringLiteral("Assault Transport"));  // the caption itself stays whole
  // With room for the whole text the hint must go away again; it is there to give back what the
  // cut hides.
  button.resize(400, button.height());
  QCOMPARE(button.ShownCaption(), QStringLiteral("Assault Transport"));
  QCOMPARE(button.Hint(), QString());
}

QTEST_MAIN(GroupPagesTest)
#include "group_pages_widget_test.moc"
