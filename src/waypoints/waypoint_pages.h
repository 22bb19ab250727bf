// WaypointPages: the Waypoints and Map tabs of the Group page, built on the group notebook's tab
// pages, with the load and store steps the group pages run, the map's own commands on the current
// group, its pointer readout in PClip, and the resize step that stores the map.
//
// Neither tab is shown at start-up, so each builds its controls when it is first shown (or first
// asked for), showing the current group then. Until then its load and store steps do nothing:
// controls that were never built hold no edit.
#pragma once

#include <QObject>
#include <functional>

#include "store/mission_types.h"
#include "store/result.h"

class QLabel;
class QWidget;

namespace orlu::shell {
struct EditorContext;
}

namespace orlu::waypoints {

class WaypointMap;
class WaypointTable;

class WaypointPages : public QObject {
  Q_OBJECT

 public:
  // tableTab and mapTab are XTabGrp's "Waypoints" and "Map" pages; clip is PClip, where the map's
  // pointer readout goes. controlsBound says whether the page controls hold the current group
  // (ControlsUnbound false), which a resize needs before it stores the map.
  WaypointPages(shell::EditorContext& context, QWidget& tableTab, QWidget& mapTab, QLabel* clip,
                std::function<bool()> controlsBound);

  // The steps for group k; the group pages run both loads on every load and store the view the
  // UseMap setting chooses. Nothing happens when k names no group.
  void LoadTable(int k);
  void LoadMap(int k);
  [[nodiscard]] Result<void> StoreTable(int k);
  [[nodiscard]] Result<void> StoreMap(int k);
  // FormResize: the markers into the current group while the controls hold it. A resize alone
  // changes no stored coordinate.
  void WindowResized();

  // How a click on another group's marker makes it the current group: as a click in GL does.
  void SetGroupChooser(std::function<void(int)> choose) { m_chooseGroup = std::move(choose); }

  // The views, built with the first show of either tab or the first call of these.
  [[nodiscard]] WaypointTable& Table();
  [[nodiscard]] WaypointMap& Map();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;  // a tab's first show builds the views

 private:
  // Builds both views in their tabs and shows the current group in them, while the group pages
  // hold one.
  void Build();
  // A table cell's pending value on the map's marker.
  void ShowCellOnMap(int slot, int column);
  // Group k of the store, or nullptr when there is no such group.
  [[nodiscard]] store::TGroupRecord* Group(int k) const;
  // The group the pages show, for the map's own commands; nullptr without one.
  [[nodiscard]] store::TGroupRecord* CurrentGroup() const;

  shell::EditorContext& m_context;
  std::function<bool()> m_controlsBound;
  std::function<void(int)> m_chooseGroup;
  QWidget& m_tableTab;
  QWidget& m_mapTab;
  QLabel* m_clip;
  WaypointTable* m_table = nullptr;
  WaypointMap* m_map = nullptr;
};

}  // namespace orlu::waypoints
