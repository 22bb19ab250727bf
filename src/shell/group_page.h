// GroupPage: the Group main page's part in the file commands: the group list GL (one GroupLabel
// line per flight group), the current group, ControlsUnbound, and the frame of LoadGroupPages and
// the group pages' load steps run inside.
//
// The group pages (General, Arrival, Assignments, Waypoints, Goals, Map) plug in by deriving from
// this class and overriding LoadGroup and StoreGroup; the list's drawing, clicks, popups and the
// group commands come with them.
#pragma once

#include "shell/editor_page.h"

class QListWidget;
class QTabWidget;

namespace orlu::shell {

class GroupPage : public EditorPage {
 public:
  // GL and XTabGrp belong to the main window.
  GroupPage(EditorContext& context, QListWidget& groupList, QTabWidget& groupNotebook);

  // New: the pages hold no group (ControlsUnbound), XTabGrp is hidden and GL is emptied.
  // CurrentGroup keeps its value until a group command sets it.
  void ShowNewMission() override;
  // OpenMission: GL refilled and shown, CurrentGroup := 0 with no row selected, LoadGroupPages(0),
  // ControlsUnbound := false.
  void ShowOpenedMission() override;
  // Discard Changes: LoadGroupPages(CurrentGroup).
  void LoadPage() override;

  // True while the page controls show no group of the store (after New, and whenever the group
  // commands say so); Insert and Add Group then do not store the controls first.
  [[nodiscard]] bool ControlsUnbound() const { return m_controlsUnbound; }
  void SetControlsUnbound(bool unbound) { m_controlsUnbound = unbound; }

  // Shows group k on every group page without changing ModifiedFlag; with no groups it only hides
  // XTabGrp.
  void LoadGroupPages(int k);
  // GL := one GroupLabel line per flight group; no row selected.
  void RefillGroupList();

 protected:
  // The group pages' load steps for group k, in their order; ModifiedFlag is restored afterwards.
  virtual void LoadGroup(int k);

  [[nodiscard]] EditorContext& Context() const { return m_context; }
  [[nodiscard]] QListWidget& GroupList() const { return m_groupList; }
  [[nodiscard]] QTabWidget& GroupNotebook() const { return m_groupNotebook; }

 private:
  EditorContext& m_context;
  QListWidget& m_groupList;
  QTabWidget& m_groupNotebook;
  bool m_controlsUnbound = true;
};

}  // namespace orlu::shell
