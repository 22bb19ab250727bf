// ChoicePopup: building, opening and answering the choice popups.
#include "widgets/choice_popup.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidgetAction>
#include <algorithm>
#include <vector>

#include "checker/mission_check.h"
#include "store/group_references.h"
#include "store/mission_store.h"
#include "vocabulary/group_rules.h"
#include "vocabulary/menus.h"
#include "widgets/captions.h"
#include "widgets/choice_button.h"

namespace orlu::groups {
namespace {

using vocabulary::MenuEntry;

// The code travels in the item's data, where TakeItem and SetAss read it back. The menu owns the
// item, so the pointer captured by the handler lives as long as the connection. An empty action
// leaves the item without a handler.
QAction* AddItem(QMenu& menu, const QString& caption, int code, const ChoicePopup::ItemAction& action) {
  QAction* item = menu.addAction(caption);
  item->setData(code);
  if (action) QObject::connect(item, &QAction::triggered, &menu, [item, action] { action(*item); });
  return item;
}

// The entries of a built-in menu, submenus included. Items without a code do nothing.
void AddEntries(QMenu& menu, std::span<const MenuEntry> entries, const ChoicePopup::ItemAction& action) {
  for (const MenuEntry& entry : entries) {
    switch (entry.kind) {
      case MenuEntry::Kind::Item:
        // A negative code marks an entry that is shown but has no data and no handler, so choosing
        // it only closes the menu.
        if (entry.Code < 0) {
          menu.addAction(MenuCaption(entry.Caption));
        } else {
          AddItem(menu, MenuCaption(entry.Caption), entry.Code, action);
        }
        break;
      case MenuEntry::Kind::Separator:
      // A plain QMenu gets a separator where the column menu would start a new column.
      case MenuEntry::Kind::ColumnBreak:
        menu.addSeparator();
        break;
      case MenuEntry::Kind::Submenu:
        // The submenu's items get the same action, so a choice at any depth is answered in the
        // same way.
        AddEntries(*menu.addMenu(MenuCaption(entry.Caption)), entry.Children, action);
        break;
    }
  }
}

// The items of a menu laid out in columns. QMenu puts its items in one column, so a column menu
// holds one widget: a grid of flat buttons, each triggering its item (a QAction child of the
// menu) and closing the menu. The arrow keys move between the buttons, Return chooses.
class ColumnGrid : public QWidget {
 public:
  explicit ColumnGrid(QMenu& menu) : QWidget(&menu), m_layout(new QGridLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; border: none; padding: 3px 14px; background: transparent; }"
        "QPushButton:hover, QPushButton:focus { background: palette(highlight); color: palette(highlighted-text); }"));
  }

  // Places the item's button in the current column and moves one row down. Entries A, B, a column
  // break and C land at (row 0, column 0), (1, 0) and (0, 1).
  void Add(QAction& item, QMenu& menu) {
    auto* button = new QPushButton(item.text(), this);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    // The filter sees the button's keys before the button does; eventFilter depends on this to
    // move the focus between cells.
    button->installEventFilter(this);
    QObject::connect(button, &QPushButton::clicked, &item, [&item, &menu] {
      // A click on a widget inside the menu does not close the menu by itself. Closing comes
      // first, so the popup is already hidden when the item's action runs.
      menu.close();
      item.trigger();
    });
    m_layout->addWidget(button, m_row, m_column);
    m_cells.push_back({button, m_row, m_column});
    ++m_row;
  }
  void NextColumn() {
    ++m_column;
    m_row = 0;
  }
  void FocusFirst() {
    if (!m_cells.empty()) m_cells.front().button->setFocus();
  }

 protected:
  // Returning true consumes the key, so neither the button nor the menu acts on it as well. Keys
  // not handled here, such as Escape, return false and take their normal way.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto cell = std::find_if(m_cells.begin(), m_cells.end(), [&](const Cell& c) { return c.button == watched; });
    if (cell == m_cells.end()) return false;
    int dr = 0;
    int dc = 0;
    switch (key->key()) {
      case Qt::Key_Up:
        dr = -1;
        break;
      case Qt::Key_Down:
        dr = 1;
        break;
      case Qt::Key_Left:
        dc = -1;
        break;
      case Qt::Key_Right:
        dc = 1;
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        cell->button->click();
        return true;
      default:
        return false;
    }
    const int row = cell->row + dr;
    const int column = cell->column + dc;
    // The target cell must exist exactly: there is no wrapping and no jump to the nearest row.
    // Pressing Right in row 5 beside a column of three rows finds nothing, and the focus stays
    // where it is.
    auto next =
        std::find_if(m_cells.begin(), m_cells.end(), [&](const Cell& c) { return c.row == row && c.column == column; });
    if (next != m_cells.end()) next->button->setFocus();
    return true;
  }

 private:
  struct Cell {
    QPushButton* button;
    int row;
    int column;
  };
  QGridLayout* m_layout;
  std::vector<Cell> m_cells;
  int m_row = 0;
  int m_column = 0;
};

// Builds a menu whose entries fill a ColumnGrid from top to bottom, column by column. Only items
// and column breaks are used; separators and submenus are passed over.
QMenu* BuildColumnMenu(QWidget& owner, const QString& name, std::span<const MenuEntry> entries,
                       const ChoicePopup::ItemAction& action) {
  auto* menu = new QMenu(&owner);
  menu->setObjectName(name);
  auto* grid = new ColumnGrid(*menu);
  for (const MenuEntry& entry : entries) {
    if (entry.kind == MenuEntry::Kind::ColumnBreak) {
      grid->NextColumn();
    } else if (entry.kind == MenuEntry::Kind::Item) {
      // The item is a child of the menu but is not added to its action list; otherwise QMenu would
      // list it a second time beside the grid.
      auto* item = new QAction(MenuCaption(entry.Caption), menu);
      item->setData(entry.Code);
      // An item with a negative code still gets a button, but clicking it only closes the menu.
      if (action && entry.Code >= 0)
        QObject::connect(item, &QAction::triggered, menu, [item, action] { action(*item); });
      grid->Add(*item, *menu);
    }
  }
  auto* holder = new QWidgetAction(menu);
  // The widget action takes ownership of the grid, and the action itself is a child of the menu,
  // so deleting the menu frees both.
  holder->setDefaultWidget(grid);
  menu->addAction(holder);
  // Each opening puts the focus on the first button, since the arrow keys work only from a button
  // that has it.
  QObject::connect(menu, &QMenu::aboutToShow, grid, [grid] { grid->FocusFirst(); });
  return menu;
}

// Indexed by IFF number, so the order must match the lists of GroupsByIff: IFF 1 is "Imperial".
constexpr const char* kGroupSubmenus[store::kChooserIffCount] = {"Rebel", "Imperial", "Neutral Blue", "Neutral Purple",
                                                                 "Neutral Red"};

}  // namespace

ChoicePopup::ChoicePopup(QWidget& owner, store::MissionStore& store, vocabulary::Vocabulary& vocabulary)
    : m_owner(owner), m_store(store), m_vocabulary(vocabulary) {
  m_choice = new QMenu(&m_owner);
  m_choice->setObjectName(QStringLiteral("Pop"));

  // poptype and Popass, the largest menus, are built when first opened (CraftTypeMenu, OrderMenu).
  BuildInitialGroupPopup();
  m_popsg = new QMenu(&m_owner);
  m_popsg->setObjectName(QStringLiteral("popsg"));
}

// The owner may have destroyed the menus already; each QPointer then reads null, and deleting null
// does nothing.
ChoicePopup::~ChoicePopup() {
  // The menus' items answer to this object: they go with it.
  for (QMenu* menu : {m_choice.data(), m_poptype.data(), m_popass.data(), m_popgrp.data(), m_popsg.data()}) delete menu;
}

void ChoicePopup::Attach(ChoiceButton& button, std::function<void()> onClick) {
  connect(&button, &ChoiceButton::MousePressed, this, [this](ChoiceButton* b) { Setpxy(*b); });
  connect(&button, &ChoiceButton::Activated, this, [this, onClick = std::move(onClick)](ChoiceButton* b, bool byMouse) {
    // A mouse click had its corner recorded at the press. A click from the keyboard or by code had
    // no press, so without this the popup would open at the last recorded point.
    if (!byMouse) Setpxy(*b);
    onClick();
  });
}

void ChoicePopup::Setpxy(const ChoiceButton& button) { m_popupPoint = button.PopupCorner(); }

QMenu* ChoicePopup::BuildChoicePopup(vocabulary::TVocabularyTable table, int n, ItemAction action) {
  auto* menu = new QMenu(&m_owner);
  menu->setObjectName(QStringLiteral("Pop"));
  // The hidden item takes position 0 in the menu's action list, so that row r of the table is
  // action r.
  QAction* dummy = menu->addAction(QStringLiteral("Dummy"));
  dummy->setEnabled(false);
  dummy->setVisible(false);
  // Limits the request to the rows the table has: n = 40 with a table of 12 rows gives 12 items,
  // and a negative n gives none but the dummy.
  const int rows = std::clamp(n, 0, static_cast<int>(table.size()));
  for (int r = 1; r <= rows; ++r) {
    const vocabulary::TVocabularyRow& row = table[static_cast<size_t>(r - 1)];
    QAction* item = AddItem(*menu, MenuCaption(row.LongName), row.Code, action);
    item->setObjectName(QStringLiteral("PopItem%1").arg(r));
  }
  return menu;
}

void ChoicePopup::ShowTableChoice(vocabulary::TVocabularyTable table, int n) {
  ShowTableChoiceWith(table, n, SetconAction());
}

void ChoicePopup::ShowTableChoiceWith(vocabulary::TVocabularyTable table, int n, ItemAction action) {
  Replace(m_choice, BuildChoicePopup(table, n, std::move(action)));
  Open(m_choice);
}

QMenu* ChoicePopup::CraftTypeMenu() {
  // Built once and then kept. Because the slot is a QPointer, a menu destroyed elsewhere reads as
  // null and is built again.
  if (!m_poptype) {
    m_poptype = new QMenu(&m_owner);
    m_poptype->setObjectName(QStringLiteral("poptype"));
    AddEntries(*m_poptype, vocabulary::PopTypeMenu(), SetconAction());
  }
  return m_poptype;
}

QMenu* ChoicePopup::OrderMenu() {
  if (!m_popass)
    m_popass =
        BuildColumnMenu(m_owner, QStringLiteral("Popass"), vocabulary::PopAssMenu(), [this](QAction& a) { SetAss(a); });
  return m_popass;
}

void ChoicePopup::ShowCraftTypes() { Open(CraftTypeMenu()); }
void ChoicePopup::ShowOrders() { Open(OrderMenu()); }
void ChoicePopup::ShowGroups() { Open(GroupMenu()); }
void ChoicePopup::ShowSupergroups() { Open(SupergroupMenu()); }

QMenu* ChoicePopup::GroupMenu() {
  // RebuildGroupPopup only sets the flag, so several group changes between two openings cost one
  // build. Until the first such call the initial chooser is returned.
  if (m_popgrpStale) BuildGroupPopup();
  return m_popgrp;
}

QMenu* ChoicePopup::SupergroupMenu() {
  if (m_popsgStale) BuildSupergroupPopup();
  return m_popsg;
}

void ChoicePopup::Open(QMenu* menu) {
  // popup() returns at once and the chosen item runs later from the event loop, so the button and
  // companion must stay set after the click handler ends.
  if (menu) menu->popup(m_popupPoint);
}

void ChoicePopup::Replace(QPointer<QMenu>& slot, QMenu* menu) {
  // The old menu may be the one whose item is running right now: it goes once control is back
  // in the event loop.
  if (slot) {
    slot->hide();
    // The old menu stays a child of the owner until it is deleted. Without a name it cannot be
    // mistaken for its replacement in a search by object name.
    slot->setObjectName(QString());
    slot->deleteLater();
  }
  slot = menu;
}

void ChoicePopup::BuildInitialGroupPopup() {
  // The chooser the window starts with, until its first rebuild.
  auto* menu = new QMenu(&m_owner);
  menu->setObjectName(QStringLiteral("popgrp"));
  AddItem(*menu, QStringLiteral("Rebel"), 0, [this](QAction& a) { setgrp(a); });
  for (const char* caption : {"Imperial", "NeutralBlue", "NeutralPurple", "Neutral Red"}) menu->addAction(caption);
  Replace(m_popgrp, menu);
}

void ChoicePopup::RebuildGroupPopup() { m_popgrpStale = true; }

void ChoicePopup::RebuildSupergroupPopup() { m_popsgStale = true; }

void ChoicePopup::BuildGroupPopup() {
  m_popgrpStale = false;
  auto* menu = new QMenu(&m_owner);
  menu->setObjectName(QStringLiteral("apopgrp"));
  std::array<QMenu*, store::kChooserIffCount> submenus{};
  for (int iff = 0; iff < store::kChooserIffCount; ++iff) {
    submenus[static_cast<size_t>(iff)] = menu->addMenu(QString::fromLatin1(kGroupSubmenus[iff]));
    // A submenu stays hidden until a group is put in it, so an IFF without groups does not show.
    submenus[static_cast<size_t>(iff)]->menuAction()->setVisible(false);
  }
  const store::MissionTables& tables = m_store.Tables();
  const auto groups = store::GroupsByIff(tables);
  for (int iff = 0; iff < store::kChooserIffCount; ++iff) {
    QMenu& submenu = *submenus[static_cast<size_t>(iff)];
    for (int i : groups[static_cast<size_t>(iff)]) {
      submenu.menuAction()->setVisible(true);
      // The item's code is the group's index, not its IFF. If groups 0 and 3 have IFF 1,
      // "Imperial" holds items with codes 0 and 3.
      AddItem(submenu, GroupCaption(tables, i), i, [this](QAction& a) { setgrp(a); });
    }
  }
  Replace(m_popgrp, menu);
}

void ChoicePopup::BuildSupergroupPopup() {
  m_popsgStale = false;
  auto* menu = new QMenu(&m_owner);
  menu->setObjectName(QStringLiteral("popsg"));
  for (uint8_t n : store::SupergroupNumbers(m_store.Tables()))
    AddItem(*menu, QStringLiteral("Supergroup %1").arg(n), n, SetconAction());
  Replace(m_popsg, menu);
}

void ChoicePopup::TakeItem(QAction& item) {
  if (!m_button) return;
  const int code = item.data().toInt();
  // The caption is set before the code because SetCode emits CodeChosen, and a listener should
  // find both already new.
  m_button->setText(item.text());
  m_button->SetCode(code);
}

void ChoicePopup::Setcon(QAction& item) {
  TakeItem(item);
  // Sent after TakeItem, so that listeners read the new code, and before the tables are read
  // below, so that a craft type stored by a directly connected listener counts there. Testing
  // m_button first keeps a null button from matching an unset identity button.
  if (m_button && (m_button == m_craftTypeButton || m_button == m_iffButton)) emit GroupIdentityChosen();
  // Without a current group (a choice on another page of a mission without groups) there is no
  // craft to look at.
  const store::MissionTables& tables = m_store.Tables();
  const int current = m_store.CurrentGroup();
  // The spin follows the craft type stored in the group table, not the button's code. With current
  // at -1 or past the last group, it keeps its state.
  if (m_personal && current >= 0 && current < tables.GroupCount)
    m_personal->setEnabled(IsPlayerCraftType(tables.GroupTable[static_cast<size_t>(current)].CraftType));
}

void ChoicePopup::SetDet(QAction& item) {
  TakeItem(item);
  // The companion keeps its code and only its caption is worked out anew under the new target
  // type: code 3 stays 3 but is now named as a value of that type. setText emits no CodeChosen for
  // it.
  if (m_button && m_companion)
    m_companion->setText(TargetCaption(m_vocabulary, m_store.Tables(), m_button->Code(), m_companion->Code()));
}

void ChoicePopup::SetCond(QAction& item) {
  TakeItem(item);
  // The weight is judged by the button's code after TakeItem, so it fits the new condition: plain
  // ones are normal, the rest bold.
  if (m_button) m_button->SetBold(!IsPlainCondition(m_button->Code()));
}

void ChoicePopup::SetAss(QAction& item) {
  // A boarding order repeats once: the spin shows it before the order is taken, so that the
  // order's one step holds both.
  if (m_button && m_button == m_orderButton && m_repeat &&
      checker::IsBoardingOrder(static_cast<uint8_t>(item.data().toInt()))) {
    // Keeps the spin's valueChanged from reporting a separate edit. The block ends with this
    // scope, before TakeItem announces the order.
    const QSignalBlocker quiet(m_repeat);
    m_repeat->setValue(1);
  }
  TakeItem(item);
}

// A group choice sets caption and code only; unlike Setcon it neither emits GroupIdentityChosen
// nor touches the personal spin.
void ChoicePopup::setgrp(QAction& item) { TakeItem(item); }

void ChoicePopup::SetGroupIdentityButtons(ChoiceButton* craftType, ChoiceButton* iff) {
  m_craftTypeButton = craftType;
  m_iffButton = iff;
}

void ChoicePopup::SetPersonalSpin(QWidget* personal) { m_personal = personal; }

// Both are held as QPointers; if either is null or destroyed, SetAss skips the repeat step and
// still takes the order.
void ChoicePopup::SetOrderRepeat(ChoiceButton* order, QSpinBox* repeat) {
  m_orderButton = order;
  m_repeat = repeat;
}

}  // namespace orlu::groups
