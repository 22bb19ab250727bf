// WaypointPages: the Waypoints and Map tabs of the Group page, built on the group notebook's tab
// pages: the load steps the group pages run, the views following the mission document, the map's
// pointer readout in PClip, and a click on another group's marker.
//
// Neither tab is shown at start-up, so each builds its controls when it is first shown (or first
// asked for), showing the current group then. Until then its load steps do nothing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace orlu::shell {
struct EditorContext;
struct DocumentChange;
}  // namespace orlu::shell

namespace orlu::waypoints {

class WaypointMap;
class WaypointTable;

class WaypointPages : public QObject {
  Q_OBJECT

 public:
  // tableTab and mapTab are XTabGrp's "Waypoints" and "Map" pages; clip is PClip, where the map's
  // pointer readout goes. controlsBound says whether the page controls hold the current group
  // (ControlsUnbound false).
  WaypointPages(shell::EditorContext& context, QWidget& tableTab, QWidget& mapTab, QLabel* clip,
                std::function<bool()> controlsBound);

  // The load steps for group k, run on every load of the group pages. Nothing is shown when k
  // names no group.
  void LoadTable(int k);
  void LoadMap(int k);

  // How a click on another group's marker makes it the current group: as a click in GL does.
  void SetGroupChooser(std::function<void(int)> choose) { m_chooseGroup = std::move(choose); }

  // The views, built with the first show of either tab or the first call of these.
  [[nodiscard]] WaypointTable& Table();
  // The table's row of waypoint slot `slot` chosen, the grid with the focus (not a cell editor).
  void ShowWaypoint(int slot);
  [[nodiscard]] WaypointMap& Map();

 protected:
  // A tab's first show builds the views; the map's tab hidden takes its readout off the status line.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Builds both views in their tabs and shows the current group in them, while the group pages
  // hold one.
  void Build();
  // The group the pages show, or -1.
  [[nodiscard]] int CurrentGroup() const;
  // The readout in PClip, over what the panel showed (the group clipboard), which comes back when
  // the map is no longer shown.
  void ShowPointer(const QString& text);
  void ClearPointer();

  shell::EditorContext& m_context;
  std::function<bool()> m_controlsBound;
  std::function<void(int)> m_chooseGroup;
  QWidget& m_tableTab;
  QWidget& m_mapTab;
  QPointer<QLabel> m_clip;
  QString m_clipUnderPointer;  // what PClip showed before the readout
  QString m_pointerShown;      // the readout PClip shows, or empty
  WaypointTable* m_table = nullptr;
  WaypointMap* m_map = nullptr;
};

}  // namespace orlu::waypoints
