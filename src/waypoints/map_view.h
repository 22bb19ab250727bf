// The waypoint map's view (origin, zoom, which plane it shows) and the transforms between stored
// coordinates, marker pixel positions and the display units the pointer readout and the grid use.
//
// The map's bottom-left corner is (OriginX, OriginY) in display units; values grow to the right and
// upward and one display unit is PixelsPerUnit pixels. A marker's top-left corner is the position it
// stands for. The origin holds fractions of a unit, so that the map can pan with the pointer pixel
// by pixel and zoom about any point; the pan buttons still move it by whole units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/mission_types.h"
#include "store/result.h"

namespace orlu::waypoints {

struct MapView {
  double OriginX = -11;  // display-unit X at the left edge
  double OriginY = -8;   // display-unit value of the vertical axis at the bottom edge
  int16_t ZoomNumerator = 1;
  int16_t ZoomDenominator = 1;
  int16_t PixelsPerUnit = 20;
  bool ShowsXY = true;  // false: the vertical axis is Z
  bool operator==(const MapView&) const = default;
};

inline constexpr int16_t kBasePixelsPerUnit = 20;
// Zooming stops here: below one pixel per unit the grid collapses, and past 640 the markers of
// ordinary coordinates leave the 16-bit pixel range.
inline constexpr int16_t kMinPixelsPerUnit = 1;
inline constexpr int16_t kMaxPixelsPerUnit = 640;

// A marker's top-left corner in map pixels. Clamped is set when the exact place lies outside the
// 16-bit range and the marker was put at its edge instead.
struct MarkerPlace {
  int16_t Left = 0;
  int16_t Top = 0;
  bool Clamped = false;
  bool operator==(const MarkerPlace&) const = default;
};

// A position as the map sees it: stored X and the stored vertical coordinate (Y or Z).
struct PlanePoint {
  int16_t X = 0;
  int16_t V = 0;
  bool operator==(const PlanePoint&) const = default;
};

// Display units of a map pixel, for the readout and the grid.
struct DisplayPoint {
  double X = 0;
  double V = 0;
};

// Nearest integer; an exact half goes to the even neighbour.
[[nodiscard]] double RoundHalfEven(double value);

// The vertical coordinate of a waypoint in this view (Y or Z), and writing it back.
[[nodiscard]] int16_t VerticalCoordinate(const MapView& view, const store::TWaypoint& waypoint);
void SetVerticalCoordinate(const MapView& view, store::TWaypoint& waypoint, int16_t value);

// group -> marker, for a map `height` pixels high.
[[nodiscard]] MarkerPlace GroupToMarker(const MapView& view, PlanePoint point, int height);
// marker -> group; "Range check error" when a coordinate leaves -32768..32767.
[[nodiscard]] Result<PlanePoint> MarkerToGroup(const MapView& view, int left, int top, int height);
// pixel -> display coordinate.
[[nodiscard]] DisplayPoint PixelToDisplay(const MapView& view, int px, int py, int height);
// The pointer readout "X:%5.2f Y:%5.2f" for a map pixel; the second value is the vertical axis.
[[nodiscard]] std::string PointerReadout(const MapView& view, int px, int py, int height, char decimalSeparator);

// The view commands. A pan moves by one display unit whatever the zoom; it fails with "Range check
// error" and changes nothing when the origin would leave the 16-bit range.
[[nodiscard]] Result<void> PanView(MapView& view, int unitsRight, int unitsUp);
// The normal zoom (20 pixels per unit) with display point (0, 0) in the middle of a map `width` ×
// `height` pixels, whatever its size; the plane shown stays.
void CentreView(MapView& view, int width, int height);

// Fitting never zooms in further than this: a lone position is shown with its surroundings.
inline constexpr int16_t kMaxFitPixelsPerUnit = 160;
// The pixels a fitted position keeps from each edge of the map: its marker hangs right of and below
// it, and the grid numbers run along the top and the right edge.
struct FitMargins {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};
// The largest zoom step (at most kMaxFitPixelsPerUnit) at which every point lies inside the map
// less the margins, the points' bounds centred there. Without points the view stays and the result
// is false.
bool FitView(MapView& view, const std::vector<PlanePoint>& points, int width, int height, FitMargins margins);
// Zooming keeps the origin, so it zooms about the bottom-left corner. Both return false and change
// nothing at the zoom limits.
bool ZoomIn(MapView& view);
bool ZoomOut(MapView& view);
// One zoom step in or out about map pixel (px, py) of a map `height` pixels high: the display point
// under that pixel stays under it. False and nothing changed at the zoom limits or when the origin
// would leave the 16-bit range.
bool ZoomInAbout(MapView& view, double px, double py, int height);
bool ZoomOutAbout(MapView& view, double px, double py, int height);
// The map's content follows the pointer moved by (dx, dy) pixels (right and down positive). Fails
// with "Range check error" and changes nothing when the origin would leave the 16-bit range.
[[nodiscard]] Result<void> PanByPixels(MapView& view, int dx, int dy);

// One line of the map grid, one for each whole display unit in the map: its pixel position (x of a
// vertical line, y of a horizontal one) by the markers' transform, and the display value it stands
// for, which is also its label.
struct GridLine {
  int Position = 0;
  int Value = 0;
  bool operator==(const GridLine&) const = default;
};
// The vertical lines of a map `width` pixels wide, left to right, and the horizontal lines of a
// map `height` pixels high, bottom to top.
[[nodiscard]] std::vector<GridLine> VerticalGridLines(const MapView& view, int width);
[[nodiscard]] std::vector<GridLine> HorizontalGridLines(const MapView& view, int height);

}  // namespace orlu::waypoints
