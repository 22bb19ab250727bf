// The changed mark in the whole editor, on real missions: every edit a user can make on the group
// pages marks the mission changed and closing then asks; loading, visiting groups, pages, orders
// and map views, resizing and Discard Changes mark nothing; a save clears the mark; New and Open
// ask before they discard an edit, and Cancel keeps it.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

#include "groups/planet_picker.h"
#include "shell/main_window.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"
#include "vocabulary/group_rules.h"
#include "waypoints/map_markers.h"
#include "waypoints/waypoint_map.h"
#include "waypoints/waypoint_slots.h"
#include "widgets/choice_button.h"

using orlu::groups::ChoiceButton;
using orlu::shell::Answer;
using orlu::shell::MainPage;
using orlu::shell::TXOrlu;
using orlu::store::TGroupRecord;
using orlu::test::EditorHarness;
using orlu::test::OpenMenu;
using orlu::test::ScriptedPrompts;
using orlu::waypoints::MapCanvas;

namespace {

enum Tab { kGeneral = 0, kArrival = 1, kAssignments = 2, kWaypoints = 3, kGoals = 4, kMap = 5 };

struct Session : orlu::test::EditorSession {
  explicit Session(const QString& source) : EditorSession(source, QSize(900, 650)) {}
  QListWidget& list() const { return window->GroupList(); }
  const TGroupRecord& group(int k) { return editor.Store().Tables().GroupTable[size_t(k)]; }
  int groupCount() { return editor.Store().Tables().GroupCount; }
  // The first group that passes `test`, or -1.
  int firstGroup(const std::function<bool(const TGroupRecord&)>& test) {
    for (int k = 0; k < groupCount(); ++k)
      if (test(group(k))) return k;
    return -1;
  }
  void clickRow(int row) const {
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().visualRect(list().model()->index(row, 0)).center());
  }
  void showTab(int tab) const {
    window->PageCommand(MainPage::Group, tab);
    QCoreApplication::processEvents();
  }
  // Group `row` on group page `tab`, as the user's clicks show it.
  bool show(int row, int tab) const {
    if (row < 0) return false;
    clickRow(row);
    showTab(tab);
    return window->Notebook(MainPage::Group).currentIndex() == tab;
  }
  template <class T>
  T* find(const char* name) const {
    return editor.Find<T>(QString::fromLatin1(name));
  }
  bool changed() const { return window->ModifiedFlag() && editor.ModifText() == QStringLiteral("Changed"); }
  bool unchanged() const { return !window->ModifiedFlag() && editor.ModifText().isEmpty(); }
};

// Clicks the choice button and picks, in the popup that opens, the first item offering a code
// other than the button's own; false when nothing opens or nothing else is offered.
bool ChooseAnother(Session& s, const char* name) {
  ChoiceButton* button = s.find<ChoiceButton>(name);
  if (!button || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QMenu* menu = OpenMenu(*s.window);
  if (!menu) return false;
  QAction* chosen = nullptr;
  for (QAction* item : menu->findChildren<QAction*>()) {
    if (item->menu() || item->isSeparator() || !item->isVisible() || !item->isEnabled() || !item->data().isValid())
      continue;
    if (item->text() == QStringLiteral("Dummy") || item->data().toInt() == button->Code()) continue;
    chosen = item;
    break;
  }
  if (!chosen) {
    menu->hide();
    return false;
  }
  // Clicked where the user sees it: a column menu's button, a top-level item of the menu; an item
  // of a submenu is triggered as its submenu would.
  QPushButton* column = nullptr;
  for (QPushButton* b : menu->findChildren<QPushButton*>())
    if (b->text() == chosen->text()) column = b;
  if (column) {
    QTest::mouseClick(column, Qt::LeftButton);
  } else if (menu->actions().contains(chosen) && menu->actionGeometry(chosen).isValid()) {
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
  } else {
    menu->hide();
    chosen->trigger();
  }
  if (menu->isVisible()) menu->hide();
  return true;
}

// Opens the choice button's popup with the Space key and takes the item below the first with the
// Down and Return keys, as a user without a mouse does.
bool ChooseByKeyboard(Session& s, const char* name) {
  ChoiceButton* button = s.find<ChoiceButton>(name);
  if (!button || !button->isEnabled()) return false;
  const int before = button->Code();
  QTest::keyClick(button, Qt::Key_Space);
  QMenu* menu = OpenMenu(*s.window);
  if (!menu) return false;
  QWidget* keys = menu;
  if (QWidget* focused = menu->focusWidget(); focused && menu->isAncestorOf(focused)) keys = focused;
  QTest::keyClick(keys, Qt::Key_Down);
  if (QWidget* focused = menu->focusWidget(); focused && menu->isAncestorOf(focused)) keys = focused;
  QTest::keyClick(keys, Qt::Key_Return);
  if (menu->isVisible()) menu->hide();
  return button->Code() != before;
}

// One step of the spin box from the keyboard, up unless it stands at its top.
bool Step(Session& s, const char* name) {
  auto* box = s.find<QSpinBox>(name);
  if (!box || !box->isEnabled()) return false;
  const int before = box->value();
  QTest::keyClick(box, box->value() < box->maximum() ? Qt::Key_Up : Qt::Key_Down);
  return box->value() != before;
}

// Types a digit other than the shown value over the spin box's text.
bool TypeIntoSpin(Session& s, const char* name) {
  auto* box = s.find<QSpinBox>(name);
  if (!box || !box->isEnabled()) return false;
  const int before = box->value();
  box->selectAll();
  QTest::keyClick(box, before == 1 ? Qt::Key_2 : Qt::Key_1);
  return box->value() != before;
}

// Types into the line edit: a Backspace at its end, or a letter when it is empty.
bool Type(Session& s, const char* name) {
  auto* edit = s.find<QLineEdit>(name);
  if (!edit || !edit->isEnabled()) return false;
  const QString before = edit->text();
  QTest::keyClick(edit, Qt::Key_End);
  if (before.isEmpty()) {
    QTest::keyClicks(edit, QStringLiteral("Q"));
  } else {
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  return edit->text() != before;
}

// Clicks the button where it takes clicks: a check box on its box, which a wide box's middle may miss.
bool Click(Session& s, const char* name) {
  auto* button = s.find<QAbstractButton>(name);
  if (!button || !button->isEnabled() || !button->isVisible()) return false;
  QPoint at(button->width() / 2, button->height() / 2);
  if (auto* box = qobject_cast<QCheckBox*>(button)) {
    QStyleOptionButton option;
    option.initFrom(box);
    at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
  }
  QTest::mouseClick(button, Qt::LeftButton, {}, at);
  return true;
}

// Clicks whichever of the two exclusive buttons is not down.
bool ClickOther(Session& s, const char* first, const char* second) {
  auto* a = s.find<QToolButton>(first);
  return a && Click(s, a->isChecked() ? second : first);
}

// Types a digit into a waypoint cell: the key opens the cell's editor and the editor takes it.
bool TypeIntoCell(Session& s, const char* grid, int row, int column) {
  auto* table = s.find<QTableWidget>(grid);
  if (!table || !table->isVisible()) return false;
  QTableWidgetItem* cell = table->item(row, column);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(cell).center());
  const QString before = cell->text();
  QTest::keyClick(table, Qt::Key_7);
  // The open editor: closed ones linger until they are deleted.
  QLineEdit* line = nullptr;
  for (auto* candidate : table->viewport()->findChildren<QLineEdit*>())
    if (candidate->isVisible()) line = candidate;
  if (line && line->text() == QStringLiteral("7")) QTest::keyClick(line, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view ends the edit from its event queue
  return cell->text() != before;
}

// A shown marker of the current group with room around it to be dragged by `by` on the map.
std::optional<int> DraggableMarker(const MapCanvas& canvas, QPoint by) {
  for (int slot = 0; slot < orlu::waypoints::kSlotCount; ++slot) {
    const QRect marker(canvas.MarkerPosition(slot), canvas.Marker(slot).size());
    const QRect inner = canvas.rect().adjusted(30, 30, -30, -30);
    if (canvas.MarkerShown(slot) && inner.contains(marker) && inner.contains(marker.translated(by))) return slot;
  }
  return std::nullopt;
}

bool DragMarker(Session& s) {
  auto* map = s.window->findChild<orlu::waypoints::WaypointMap*>();
  if (!map) return false;
  MapCanvas& canvas = map->PMap();
  const QPoint by(20, -20);
  const std::optional<int> slot = DraggableMarker(canvas, by);
  if (!slot) return false;
  const QPoint grab = canvas.MarkerPosition(*slot) + QPoint(1, 1);
  QTest::mousePress(&canvas, Qt::LeftButton, {}, grab);
  QTest::mouseMove(&canvas, grab + by / 2);
  QTest::mouseMove(&canvas, grab + by);
  QTest::mouseRelease(&canvas, Qt::LeftButton, {}, grab + by);
  return canvas.MarkerPosition(*slot) != grab - QPoint(1, 1);
}

// Toggles one waypoint's item of the map's right-button menu.
bool ToggleInPopway(Session& s, const QString& caption) {
  auto* popway = s.find<QMenu>("popway");
  if (!popway) return false;
  for (QAction* item : popway->actions()) {
    if (item->text() != caption) continue;
    item->trigger();
    return true;
  }
  return false;
}

bool IsPlayer(const TGroupRecord& g) { return orlu::groups::IsPlayerCraftType(g.CraftType); }
bool AnyGroup(const TGroupRecord&) { return true; }

// One edit a user can make: on which mission, on which group and page, and how.
struct Edit {
  const char* name;
  const char* mission;
  int tab;
  std::function<bool(const TGroupRecord&)> group;
  std::function<bool(Session&)> act;
};

std::function<bool(Session&)> Choose(const char* button) {
  return [button](Session& s) { return ChooseAnother(s, button); };
}
std::function<bool(Session&)> StepSpin(const char* box) {
  return [box](Session& s) { return Step(s, box); };
}
std::function<bool(Session&)> TypeText(const char* edit) {
  return [edit](Session& s) { return Type(s, edit); };
}
std::function<bool(Session&)> Press(const char* button) {
  return [button](Session& s) { return Click(s, button); };
}
std::function<bool(Session&)> Other(const char* first, const char* second) {
  return [first, second](Session& s) { return ClickOther(s, first, second); };
}
// Shows another assignment first (no edit), then runs the edit on it.
std::function<bool(Session&)> OnOrder(const char* order, std::function<bool(Session&)> act) {
  return [order, act](Session& s) { return Click(s, order) && s.unchanged() && act(s); };
}

const std::vector<Edit>& Edits() {
  static const std::vector<Edit> edits = [] {
    std::vector<Edit> e;
    for (const char* mission : {"B2M2BW.TIE", "HG2W.TIE"}) {
      auto add = [&](const char* name, int tab, std::function<bool(const TGroupRecord&)> group,
                     std::function<bool(Session&)> act) {
        e.push_back({name, mission, tab, group, act});
      };
      // General.
      add("EName", kGeneral, AnyGroup, TypeText("EName"));
      add("BType", kGeneral, AnyGroup, Choose("BType"));
      add("SCnt", kGeneral, AnyGroup, StepSpin("SCnt"));
      add("SWav", kGeneral, AnyGroup, StepSpin("SWav"));
      add("Sper", kGeneral, IsPlayer, StepSpin("Sper"));
      add("BBeam", kGeneral, AnyGroup, Choose("BBeam"));
      add("Biff", kGeneral, AnyGroup, Choose("Biff"));
      add("BMiss", kGeneral, AnyGroup, Choose("BMiss"));
      add("ECargo", kGeneral, AnyGroup, TypeText("ECargo"));
      add("ESpecial", kGeneral, AnyGroup, TypeText("ESpecial"));
      add(
          "Son", kGeneral, [](const TGroupRecord& g) { return !g.RandomSpecial && g.CraftCount > 0; }, StepSpin("Son"));
      add("SRandom", kGeneral, AnyGroup, Press("SRandom"));
      add(
          "BStat", kGeneral, [](const TGroupRecord& g) { return g.CraftType != orlu::groups::kPlanetCraft; },
          Choose("BStat"));
      add("BPilot", kGeneral, AnyGroup, Choose("BPilot"));
      add("BMark", kGeneral, AnyGroup, Choose("BMark"));
      add("BSet", kGeneral, AnyGroup, Choose("BSet"));
      add("SGrp", kGeneral, AnyGroup, StepSpin("SGrp"));
      add("BPilot keyboard", kGeneral, AnyGroup, [](Session& s) { return ChooseByKeyboard(s, "BPilot"); });
      add("SCnt typed", kGeneral, AnyGroup, [](Session& s) { return TypeIntoSpin(s, "SCnt"); });
      add("SMin typed", kArrival, AnyGroup, [](Session& s) { return TypeIntoSpin(s, "SMin"); });
      add("BForm", kGeneral, AnyGroup, Choose("BForm"));
      add("COrder", kGeneral, AnyGroup, Press("COrder"));
      // Arrival and departure.
      add("SMin", kArrival, AnyGroup, StepSpin("SMin"));
      add("SSec", kArrival, AnyGroup, StepSpin("SSec"));
      for (const char* b :
           {"BMod1", "BDet1", "BCond1", "BMod2", "BDet2", "BCond2", "BDMod", "BDDet", "BDC", "BHarr", "BHdep"})
        add(b, kArrival, AnyGroup, Choose(b));
      // A target button opens a popup only under a target type.
      add(
          "BX1", kArrival, [](const TGroupRecord& g) { return g.ArrivalTrigger1.TargetType != 0; }, Choose("BX1"));
      add(
          "BX2", kArrival, [](const TGroupRecord& g) { return g.ArrivalTrigger2.TargetType != 0; }, Choose("BX2"));
      add(
          "BDX", kArrival, [](const TGroupRecord& g) { return g.DepartureTrigger.TargetType != 0; }, Choose("BDX"));
      add("sahyper/sahangar", kArrival, AnyGroup, Other("sahyper", "sahangar"));
      add("sdhyper/sdhangar", kArrival, AnyGroup, Other("sdhyper", "sdhangar"));
      // Assignments, on the first order and on the others.
      for (const char* b : {"Bass", "BAdet1", "badet2"}) add(b, kAssignments, AnyGroup, Choose(b));
      add(
          "bax1", kAssignments, [](const TGroupRecord& g) { return g.Orders[0].Target1Type != 0; }, Choose("bax1"));
      add(
          "bax2", kAssignments, [](const TGroupRecord& g) { return g.Orders[0].Target2Type != 0; }, Choose("bax2"));
      for (const char* b : {"sspd", "Swait", "srep"}) add(b, kAssignments, AnyGroup, StepSpin(b));
      add("Bass keyboard", kAssignments, AnyGroup, [](Session& s) { return ChooseByKeyboard(s, "Bass"); });
      add("sass2 Bass", kAssignments, AnyGroup, OnOrder("sass2", Choose("Bass")));
      add(
          "sass3 bax1", kAssignments, [](const TGroupRecord& g) { return g.Orders[2].Target1Type != 0; },
          OnOrder("sass3", Choose("bax1")));
      add("sass2 sspd", kAssignments, AnyGroup, OnOrder("sass2", StepSpin("sspd")));
      add("sass3 srep", kAssignments, AnyGroup, OnOrder("sass3", StepSpin("srep")));
      // Goals.
      for (const char* b : {"BModP", "bconp", "BModS", "bcons", "BModB", "bconb"}) add(b, kGoals, AnyGroup, Choose(b));
      // Waypoints: cells of both grids and the check boxes.
      add("grid1 cell", kWaypoints, AnyGroup, [](Session& s) { return TypeIntoCell(s, "grid1", 0, 0); });
      add("grid1 Z cell", kWaypoints, AnyGroup, [](Session& s) { return TypeIntoCell(s, "grid1", 6, 2); });
      add("grid2 cell", kWaypoints, AnyGroup, [](Session& s) { return TypeIntoCell(s, "grid2", 3, 1); });
      for (const char* b : {"Start1", "Start4", "Way1", "Way7", "Rend", "Hyper2", "Brief2"})
        add(b, kWaypoints, AnyGroup, Press(b));
      // The map.
      add("marker drag", kMap, AnyGroup, DragMarker);
      add("popway", kMap, AnyGroup, [](Session& s) { return ToggleInPopway(s, QStringLiteral("Waypoint 3")); });
      // Group commands.
      add("Insert Group", kGeneral, AnyGroup, [](Session& s) {
        s.window->Actions().InsertGroup->trigger();
        return true;
      });
      add("Add Group", kGeneral, AnyGroup, [](Session& s) {
        s.window->Actions().AddGroup->trigger();
        return true;
      });
      add("Delete Group", kGeneral, AnyGroup, [](Session& s) {
        const int before = s.groupCount();
        s.editor.Prompts().AgreeToDeleteCurrentGroup(s.editor.Store());
        s.window->Actions().DeleteGroup->trigger();
        return s.groupCount() == before - 1;
      });
      add("Paste Group", kGeneral, AnyGroup, [](Session& s) {
        auto* lpop = s.find<QMenu>("LPop");
        if (!lpop) return false;
        lpop->findChild<QAction*>(QStringLiteral("CopyGroup1"))->trigger();
        if (!s.unchanged()) return false;  // a copy is no edit
        s.clickRow(s.groupCount() - 1);
        lpop->findChild<QAction*>(QStringLiteral("PasteGroup1"))->trigger();
        return true;
      });
    }
    return e;
  }();
  return edits;
}

}  // namespace

class ChangedMarkTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale::c());
  }

  void everyEditMarksTheMissionChangedAndClosingAsks_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < Edits().size(); ++i)
      QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(Edits()[i].mission, Edits()[i].name))) << int(i);
  }

  void everyEditMarksTheMissionChangedAndClosingAsks() {
    QFETCH(int, index);
    const Edit& edit = Edits()[size_t(index)];
    ORLU_CORPUS_MISSION(source, edit.mission);
    Session s(source);
    QVERIFY(s.unchanged());
    const int row = s.firstGroup(edit.group);
    QVERIFY2(row >= 0, "the mission has no group for this edit");
    QVERIFY(s.show(row, edit.tab));
    QVERIFY2(s.unchanged(), "showing the group marked the mission changed");
    QVERIFY2(edit.act(s), "the edit could not be made");
    QVERIFY2(s.changed(), "the edit did not mark the mission changed");

    s.editor.Prompts().AnswerYesNoCancel(Answer::Cancel);
    QVERIFY(!s.window->close());
    QCOMPARE(s.editor.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel).size(), size_t(1));
    QVERIFY(s.window->isVisible());
    QVERIFY(s.changed());
  }

  // The planet picker opens instead of the status popup for a planet; choosing a planet other than
  // the shown one is an edit.
  void choosingAPlanetMarksTheMissionChanged() {
    ORLU_CORPUS_MISSION(source, "B2M2BW.TIE");
    Session s(source);
    QVERIFY(s.show(0, kGeneral));
    auto* type = s.find<ChoiceButton>("BType");
    QTest::mouseClick(type, Qt::LeftButton);
    QMenu* menu = OpenMenu(*s.window);
    QVERIFY(menu);
    QAction* planet = nullptr;
    for (QAction* item : menu->findChildren<QAction*>())
      if (!item->menu() && item->data().isValid() && item->data().toInt() == orlu::groups::kPlanetCraft) planet = item;
    menu->hide();
    QVERIFY(planet);
    planet->trigger();
    QVERIFY(s.changed());
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    QVERIFY(s.unchanged());

    auto* status = s.find<ChoiceButton>("BStat");
    const int shown = status->Code();
    s.editor.Prompts().AnswerModal([shown](QDialog& dialog) {
      auto* picker = qobject_cast<orlu::groups::TPlanet*>(&dialog);
      if (!picker) return 0;
      picker->PlanetButton((shown + 1) % orlu::groups::TPlanet::kPlanetTypes)->click();
      return dialog.result();
    });
    QTest::mouseClick(status, Qt::LeftButton);
    QVERIFY(s.editor.Prompts().AllAnswersUsed());
    QVERIFY(s.changed());
  }

  void visitingResizingAndDiscardingMarkNothing_data() {
    QTest::addColumn<QString>("mission");
    QTest::addColumn<bool>("useMap");
    const QDir corpus(QStringLiteral(ORLU_MISSIONS_DIR "/valid"));
    const QStringList missions = corpus.entryList(QDir::Files, QDir::Name);
    for (const QString& mission : missions.isEmpty() ? QStringList{QStringLiteral("B2M2BW.TIE")} : missions) {
      QTest::newRow(qPrintable(mission + QStringLiteral(" table"))) << mission << false;
      QTest::newRow(qPrintable(mission + QStringLiteral(" map"))) << mission << true;
    }
  }

  void visitingResizingAndDiscardingMarkNothing() {
    QFETCH(QString, mission);
    QFETCH(bool, useMap);
    ORLU_CORPUS_MISSION(source, mission);
    Session s(source);
    (useMap ? s.window->Actions().UseMap : s.window->Actions().UseTable)->trigger();
    QVERIFY(s.unchanged());
    QTabWidget& groupPages = s.window->Notebook(MainPage::Group);
    for (int row = 0; row < s.groupCount(); ++row) {
      s.clickRow(row);
      for (int tab = 0; tab < groupPages.count(); ++tab) {
        s.showTab(tab);
        if (tab == kAssignments)
          for (const char* order : {"sass2", "sass3", "sass1"}) QVERIFY(Click(s, order));
        if (tab == kMap)
          for (const char* view : {"XZ", "Bzi", "BLf", "BUp", "Bzo", "Brt", "Bdn", "BCn", "XY"})
            QVERIFY(Click(s, view));
        QVERIFY2(s.unchanged(), qPrintable(QStringLiteral("group %1, page %2").arg(row).arg(tab)));
      }
    }
    for (int page = 0; page < 3; ++page) {
      s.window->PageCommand(static_cast<MainPage>(page), 0);
      QCoreApplication::processEvents();
      for (int tab = 0; tab < s.window->Notebook(static_cast<MainPage>(page)).count(); ++tab)
        s.window->PageCommand(static_cast<MainPage>(page), tab);
      s.window->Actions().DiscardChanges->trigger();
    }
    QVERIFY(s.unchanged());
    for (QSize size : {QSize(640, 480), QSize(1200, 900), QSize(500, 400), QSize(900, 650)}) {
      s.window->resize(size);
      QCoreApplication::processEvents();
    }
    s.window->PageCommand(MainPage::Group, kMap);
    s.window->resize(1000, 700);
    QCoreApplication::processEvents();
    QVERIFY(s.unchanged());

    // Nothing to ask about: the window closes at once.
    QVERIFY(s.window->close());
    QVERIFY(s.editor.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel).empty());
  }

  // Opening a cell's editor and leaving it without typing is no edit.
  void aCellEditorLeftUntypedMarksNothing_data() {
    QTest::addColumn<int>("closeKey");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
  }

  void aCellEditorLeftUntypedMarksNothing() {
    QFETCH(int, closeKey);
    ORLU_CORPUS_MISSION(source, "B2M2BW.TIE");
    Session s(source);
    QVERIFY(s.show(0, kWaypoints));
    auto* grid = s.find<QTableWidget>("grid1");
    QTableWidgetItem* cell = grid->item(0, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(cell).center());
    grid->editItem(cell);
    auto* line = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(line);
    QTest::keyClick(line, Qt::Key(closeKey));
    QCoreApplication::processEvents();
    QVERIFY(s.unchanged());
    s.clickRow(1);
    QVERIFY(s.unchanged());
  }

  // A marker let go outside the map goes back to its place: no move, no mark.
  void aMarkerDroppedOutsideTheMapMarksNothing() {
    ORLU_CORPUS_MISSION(source, "B2M2BW.TIE");
    Session s(source);
    QVERIFY(s.show(0, kMap));
    MapCanvas& canvas = s.window->findChild<orlu::waypoints::WaypointMap*>()->PMap();
    const std::optional<int> slot = DraggableMarker(canvas, {20, 20});
    QVERIFY(slot);
    const QPoint corner = canvas.MarkerPosition(*slot);
    const QPoint grab = corner + QPoint(1, 1);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&canvas, grab + QPoint(20, 20));
    QTest::mouseMove(&canvas, QPoint(canvas.width() + 40, grab.y()));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(canvas.width() + 40, grab.y()));
    QCOMPARE(canvas.MarkerPosition(*slot), corner);
    QVERIFY(s.unchanged());
  }

  // Toolbar and dialog commands that change no mission data leave the mark alone.
  void commandsOutsideTheMissionMarkNothing() {
    ORLU_CORPUS_MISSION(source, "HG2W.TIE");
    Session s(source);
    QVERIFY(s.show(0, kWaypoints));
    const orlu::shell::ShellActions& a = s.window->Actions();
    for (QAction* action : {a.UseMap, a.UseTable, a.UseMap, a.UseTable}) {
      action->trigger();
      QVERIFY(s.unchanged());
    }
    s.editor.Prompts().AnswerModal([](QDialog&) { return int(QDialog::Accepted); });
    s.editor.Prompts().AnswerModal([](QDialog&) { return int(QDialog::Rejected); });
    a.Options1->trigger();
    a.Options1->trigger();
    a.About1->trigger();
    auto* lpop = s.find<QMenu>("LPop");
    QVERIFY(lpop);
    for (const char* name : {"CopyGroup1", "ClearClipboard1"})
      lpop->findChild<QAction*>(QString::fromLatin1(name))->trigger();
    QVERIFY(s.unchanged());
  }

  // The mark belongs to the mission, not to the group on screen.
  void theMarkSurvivesAGroupChangeAndASaveClearsItForAll() {
    ORLU_CORPUS_MISSION(source, "B2M2BW.TIE");
    Session s(source);
    QVERIFY(s.show(0, kGeneral));
    QVERIFY(Type(s, "ECargo"));
    for (int row : {1, 0, 2}) {
      s.clickRow(row);
      QVERIFY(s.changed());
    }
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    for (int row : {0, 1, 2}) {
      s.clickRow(row);
      QVERIFY(s.unchanged());
    }
  }

  // Closing a changed mission that has no file yet: Yes asks for a name, and cancelling that keeps
  // the window and the work.
  void closingAnUntitledChangedMissionKeepsItWhenTheSaveIsCancelled() {
    EditorHarness editor;
    TXOrlu& window = editor.Started();
    QVERIFY(!window.ModifiedFlag());
    window.Actions().AddGroup->trigger();
    QVERIFY(window.ModifiedFlag());
    editor.Prompts().AnswerYesNoCancel(Answer::Yes);
    editor.Prompts().AnswerSaveFile(std::nullopt);
    QVERIFY(!window.close());
    QVERIFY(editor.Prompts().AllAnswersUsed());
    QVERIFY(window.isVisible());
    QVERIFY(window.ModifiedFlag());
    QCOMPARE(editor.Store().Tables().GroupCount, 1);
  }

  // Open answered No discards the edit; an open that then fails keeps the mission and its mark.
  void openAnsweredNoThatFailsKeepsTheChangedMission() {
    ORLU_CORPUS_MISSION(source, "B2M2BW.TIE");
    Session s(source);
    QVERIFY(s.show(0, kGeneral));
    QVERIFY(Type(s, "EName"));
    const QString edited = s.find<QLineEdit>("EName")->text();
    const QString broken = s.editor.Path(QStringLiteral("BROKEN.TIE"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a mission");
    file.close();
    s.editor.Prompts().AnswerYesNoCancel(Answer::No);
    s.editor.Prompts().AnswerOpenFile(broken);
    s.window->Actions().Open1->trigger();
    QCOMPARE(s.editor.Prompts().Errors().size(), 1);
    QCOMPARE(s.find<QLineEdit>("EName")->text(), edited);
    QVERIFY(s.changed());
  }

  // Discard Changes puts the stored values back on the page: the edit it drops no longer counts,
  // an edit already in the history still does.
  void discardChangesDropsOnlyTheEditInTheControls() {
    ORLU_CORPUS_MISSION(source, "B2M2BW.TIE");
    Session s(source);
    QVERIFY(s.show(0, kGeneral));
    QVERIFY(Type(s, "ECargo"));
    QVERIFY(s.changed());
    s.window->Actions().DiscardChanges->trigger();
    QVERIFY(s.unchanged());
    QVERIFY(Type(s, "ECargo"));
    QVERIFY(Type(s, "ESpecial"));
    s.window->Actions().DiscardChanges->trigger();
    QVERIFY(s.changed());
  }

  void aSaveClearsTheMarkAndTheNextEditSetsItAgain() {
    ORLU_CORPUS_MISSION(source, "HG2W.TIE");
    Session s(source);
    QVERIFY(s.show(0, kArrival));
    QVERIFY(Step(s, "SMin"));
    QVERIFY(s.changed());
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    QVERIFY(s.unchanged());
    QVERIFY(Step(s, "SSec"));
    QVERIFY(s.changed());
  }

  void newAndOpenAskBeforeDiscardingAnEdit_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("New") << false;
    QTest::newRow("Open") << true;
  }

  void newAndOpenAskBeforeDiscardingAnEdit() {
    QFETCH(bool, open);
    ORLU_CORPUS_MISSION(source, "B2M2BW.TIE");
    ORLU_CORPUS_MISSION(other, "HG2W.TIE");
    Session s(source);
    const QString otherCopy = s.editor.Copy(other, QStringLiteral("OTHER.TIE"));
    QVERIFY(s.show(0, kGeneral));
    QVERIFY(Type(s, "EName"));
    const QString edited = s.find<QLineEdit>("EName")->text();
    QAction* command = open ? s.window->Actions().Open1 : s.window->Actions().New1;
    ScriptedPrompts& prompts = s.editor.Prompts();

    // Cancel: the edit stays, on screen and marked.
    prompts.AnswerYesNoCancel(Answer::Cancel);
    command->trigger();
    QCOMPARE(prompts.Asked(ScriptedPrompts::Kind::YesNoCancel).size(), size_t(1));
    QVERIFY(prompts.Asked(ScriptedPrompts::Kind::OpenFile).empty());
    QCOMPARE(s.find<QLineEdit>("EName")->text(), edited);
    QVERIFY(s.changed());

    // Yes: the edit is saved before the mission goes.
    prompts.AnswerYesNoCancel(Answer::Yes);
    if (open) prompts.AnswerOpenFile(otherCopy);
    command->trigger();
    QVERIFY(prompts.AllAnswersUsed());
    QCOMPARE(prompts.Asked(ScriptedPrompts::Kind::YesNoCancel).size(), size_t(2));
    QVERIFY(s.unchanged());
    orlu::store::MissionStore saved;
    QVERIFY(saved.LoadMissionFile(s.file.toStdString()).ok());
    QCOMPARE(QString::fromLatin1(saved.Tables().GroupTable[0].Name.c_str()), edited);

    // Nothing changed since: the command asks nothing.
    if (open) prompts.AnswerOpenFile(s.file);
    command->trigger();
    QCOMPARE(prompts.Asked(ScriptedPrompts::Kind::YesNoCancel).size(), size_t(2));
    QVERIFY(prompts.Unscripted().isEmpty());
    QVERIFY(s.unchanged());
  }

  // A save that cannot write the file keeps the mark, so closing still asks.
  void aFailedSaveKeepsTheMark() {
    ORLU_CORPUS_MISSION(source, "HG2W.TIE");
    Session s(source);
    QVERIFY(s.show(0, kGeneral));
    QVERIFY(Type(s, "ECargo"));
    // A folder where the file was: nothing can be written under its name (even by root).
    QVERIFY(QFile::remove(s.file));
    QVERIFY(QDir().mkdir(s.file));
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Failed);
    QCOMPARE(s.editor.Prompts().Errors().size(), 1);
    QVERIFY(s.changed());
    s.editor.Prompts().AnswerYesNoCancel(Answer::No);
    QVERIFY(s.window->close());
    QCOMPARE(s.editor.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel).size(), size_t(1));
  }
};

QTEST_MAIN(ChangedMarkTest)
#include "changed_mark_test.moc"
