// The fifteen waypoint slots of a flight group and the controls that show each one: its table row,
// its enable check box, its map marker and its item in the map's popup menu.
#pragma once

#include <array>

#include "store/layout.h"

namespace orlu::waypoints {

inline constexpr int kSlotCount = store::layout::group::kWaypointCount;

// The table's two grids; row 0 of each is the heading row "X", "Y", "Z".
enum class WaypointGrid { Grid1, Grid2 };

struct WaypointSlotInfo {
  WaypointGrid Grid;
  int Row;                   // the grid row, 1-based below the heading row
  const char* CheckBoxName;  // the enable check box in PButt
  const char* CheckBoxCaption;
  const char* MarkerName;  // the marker on PMap
  const char* MenuText;    // the item of popway
};

// Indexed by slot: 0-3 start positions, 4-11 waypoints 1-8, 12 rendezvous, 13 hyperspace,
// 14 briefing. "Way 7 " keeps the trailing blank it has always had.
inline constexpr std::array<WaypointSlotInfo, kSlotCount> WaypointSlot{{
    {WaypointGrid::Grid1, 1, "Start1", "Start Pos 1", "s1", "Start Pos 1"},
    {WaypointGrid::Grid1, 2, "Start2", "Start Pos 2", "s2", "Start Pos 2"},
    {WaypointGrid::Grid1, 3, "Start3", "Start Pos 3", "s3", "Start Pos 3"},
    {WaypointGrid::Grid1, 4, "Start4", "Start Pos 4", "s4", "Start Pos 4"},
    {WaypointGrid::Grid2, 1, "Way1", "Way 1", "w1", "Waypoint 1"},
    {WaypointGrid::Grid2, 2, "Way2", "Way 2", "w2", "Waypoint 2"},
    {WaypointGrid::Grid2, 3, "Way3", "Way 3", "w3", "Waypoint 3"},
    {WaypointGrid::Grid2, 4, "Way4", "Way 4", "w4", "Waypoint 4"},
    {WaypointGrid::Grid2, 5, "Way5", "Way 5", "w5", "Waypoint 5"},
    {WaypointGrid::Grid2, 6, "Way6", "Way 6", "w6", "Waypoint 6"},
    {WaypointGrid::Grid2, 7, "Way7", "Way 7 ", "w7", "Waypoint 7"},
    {WaypointGrid::Grid2, 8, "Way8", "Way 8", "w8", "Waypoint 8"},
    {WaypointGrid::Grid1, 5, "Rend", "Rend/vous", "rv", "Rendezvous"},
    {WaypointGrid::Grid1, 6, "Hyper2", "Hyper", "hy", "Hyperspace"},
    {WaypointGrid::Grid1, 7, "Brief2", "Briefing", "br", "Briefing"},
}};

inline constexpr int kGrid1DataRows = 7;
inline constexpr int kGrid2DataRows = 8;

}  // namespace orlu::waypoints
