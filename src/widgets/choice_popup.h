// ChoicePopup: the choice mechanism shared by every page. A choice button's click handler makes
// the button the ChoiceButton (and, for a target type, its target button the ChoiceCompanion) and
// opens a popup at PopupPoint: a menu built from a vocabulary table (BuildChoicePopup), or one of
// the built-in menus poptype and Popass, or the run-time group and supergroup choosers popgrp and
// popsg. Choosing an item runs its action (Setcon, SetDet, SetCond, SetAss, setgrp), which writes
// the item's caption and code to the button.
//
// Popups open without blocking (QMenu::popup); one choice popup lives at a time, and each use
// replaces the previous one. The menus are children of the owner widget (the main window) and go
// with this object.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSpinBox>
#include <functional>

#include "vocabulary/vocabulary.h"
#include "widgets/choice_button.h"

class QAction;
class QWidget;

namespace orlu::store {
class MissionStore;
}

namespace orlu::groups {

class ChoicePopup : public QObject {
  Q_OBJECT

 public:
  // What a chosen item runs; it reads the item's caption (text) and code (data).
  using ItemAction = std::function<void(QAction& item)>;

  ChoicePopup(QWidget& owner, store::MissionStore& store, vocabulary::Vocabulary& vocabulary);
  ~ChoicePopup() override;
  ChoicePopup(const ChoicePopup&) = delete;
  ChoicePopup& operator=(const ChoicePopup&) = delete;

  [[nodiscard]] store::MissionStore& Store() const { return m_store; }
  [[nodiscard]] vocabulary::Vocabulary& Vocabulary() const { return m_vocabulary; }

  // Wires a choice button: a mouse press records PopupPoint (Setpxy); a click runs `onClick`,
  // after recording PopupPoint when the click did not come from the mouse, so that a button
  // activated from the keyboard opens its popup at its own corner.
  void Attach(ChoiceButton& button, std::function<void()> onClick);
  // PopupPoint := the button's popup corner.
  void Setpxy(const ChoiceButton& button);
  [[nodiscard]] QPoint PopupPoint() const { return m_popupPoint; }

  [[nodiscard]] ChoiceButton* Button() const { return m_button; }  // ChoiceButton
  void SetButton(ChoiceButton* button) { m_button = button; }
  [[nodiscard]] ChoiceButton* Companion() const { return m_companion; }  // ChoiceCompanion
  void SetCompanion(ChoiceButton* companion) { m_companion = companion; }

  // A menu named "Pop": a hidden, disabled "Dummy" item, then one item per row r = 1..n (row's long
  // name, row's code, `action`), named "PopItem" followed by r.
  [[nodiscard]] QMenu* BuildChoicePopup(vocabulary::TVocabularyTable table, int n, ItemAction action);
  // Replace the choice popup by one built from the table and open it at PopupPoint.
  void ShowTableChoice(vocabulary::TVocabularyTable table, int n);
  void ShowTableChoiceWith(vocabulary::TVocabularyTable table, int n, ItemAction action);
  // Open the built-in and run-time menus at PopupPoint.
  void ShowCraftTypes();   // poptype
  void ShowOrders();       // Popass
  void ShowGroups();       // popgrp
  void ShowSupergroups();  // popsg

  // popgrp: five IFF submenus of the groups of IFF 0-4; popsg: the supergroup numbers in use. The
  // menu is built anew when it is next opened or asked for, from the groups as they are then.
  void RebuildGroupPopup();
  void RebuildSupergroupPopup();

  // The item actions.
  void Setcon(QAction& item);
  void SetDet(QAction& item);
  void SetCond(QAction& item);
  void SetAss(QAction& item);
  void setgrp(QAction& item);
  [[nodiscard]] ItemAction SetconAction() {
    return [this](QAction& a) { Setcon(a); };
  }
  [[nodiscard]] ItemAction SetDetAction() {
    return [this](QAction& a) { SetDet(a); };
  }
  [[nodiscard]] ItemAction SetCondAction() {
    return [this](QAction& a) { SetCond(a); };
  }

  // The menus, for whoever needs to inspect or drive them.
  [[nodiscard]] QMenu* ChoiceMenu() const { return m_choice; }
  // The built-in menus are built on first use, here or when first opened.
  [[nodiscard]] QMenu* CraftTypeMenu();
  [[nodiscard]] QMenu* OrderMenu();
  [[nodiscard]] QMenu* GroupMenu();       // rebuilt here when the groups changed since
  [[nodiscard]] QMenu* SupergroupMenu();  // likewise

  // The controls the actions reach beyond the button. The General page's craft-type and IFF
  // buttons store the page at once when chosen for (Setcon step 4, through GroupIdentityChosen);
  // its "Personal:" spin edit follows the current group's stored craft after every Setcon (step 5).
  void SetGroupIdentityButtons(ChoiceButton* craftType, ChoiceButton* iff);
  void SetPersonalSpin(QWidget* personal);
  // The order button and its "Repeat:" spin edit, which a boarding order sets to 1.
  void SetOrderRepeat(ChoiceButton* order, QSpinBox* repeat);

 signals:
  // A craft type or IFF was chosen for the General page (Setcon step 4): store the group pages at
  // once and relabel the group's list row.
  void GroupIdentityChosen();

 private:
  void Open(QMenu* menu);
  void Replace(QPointer<QMenu>& slot, QMenu* menu);
  // Setcon steps 1-3: caption, change mark, code.
  void TakeItem(QAction& item);
  void BuildInitialGroupPopup();
  void BuildGroupPopup();
  void BuildSupergroupPopup();

  QWidget& m_owner;
  store::MissionStore& m_store;
  vocabulary::Vocabulary& m_vocabulary;

  QPoint m_popupPoint;
  QPointer<ChoiceButton> m_button;
  QPointer<ChoiceButton> m_companion;

  QPointer<QMenu> m_choice;
  QPointer<QMenu> m_poptype;
  QPointer<QMenu> m_popass;
  QPointer<QMenu> m_popgrp;
  QPointer<QMenu> m_popsg;
  bool m_popgrpStale = false;
  bool m_popsgStale = false;

  QPointer<ChoiceButton> m_craftTypeButton;
  QPointer<ChoiceButton> m_iffButton;
  QPointer<QWidget> m_personal;
  QPointer<ChoiceButton> m_orderButton;
  QPointer<QSpinBox> m_repeat;
};

}  // namespace orlu::groups
