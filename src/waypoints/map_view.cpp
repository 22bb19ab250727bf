// The waypoint map's view and transforms; see map_view.h.
#include "waypoints/map_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "waypoints/coordinates.h"

namespace orlu::waypoints {

namespace {

// Converts between stored 16-bit coordinates, display units and map pixels, and changes the view
// that defines the conversion. Pixel rows count downward while the vertical axis counts upward, so
// the vertical transforms subtract from the map height. GroupToMarker clamps what falls outside
// the 16-bit range, whereas MarkerToGroup and the pans refuse it. Commands that can fail compute
// into locals or a copy of the view and assign only after their checks, so a refusal leaves the
// caller's view untouched.
constexpr double kMin16 = std::numeric_limits<int16_t>::min();
constexpr double kMax16 = std::numeric_limits<int16_t>::max();

[[nodiscard]] bool Fits16(double value) { return value >= kMin16 && value <= kMax16; }

// Sets the flag but never clears it, so GroupToMarker can pass one flag for both axes. The range
// tests must precede the cast, because converting a double that does not fit int16_t is undefined.
[[nodiscard]] int16_t Clamp16(double value, bool& clamped) {
  if (value < kMin16) {
    clamped = true;
    return std::numeric_limits<int16_t>::min();
  }
  if (value > kMax16) {
    clamped = true;
    return std::numeric_limits<int16_t>::max();
  }
  return static_cast<int16_t>(value);
}

// Integer arithmetic, multiplied first: a zoom of 1/8 gives 20 / 8 = 2 pixels and 1/16 gives 1.
[[nodiscard]] int16_t ZoomedPixelsPerUnit(int numerator, int denominator) {
  return static_cast<int16_t>(kBasePixelsPerUnit * numerator / denominator);
}

}  // namespace

double RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  // Only an exact half arrives here: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

int16_t VerticalCoordinate(const MapView& view, const store::TWaypoint& waypoint) {
  return view.ShowsXY ? waypoint.Y : waypoint.Z;
}

void SetVerticalCoordinate(const MapView& view, store::TWaypoint& waypoint, int16_t value) {
  (view.ShowsXY ? waypoint.Y : waypoint.Z) = value;
}

// With the default view and a height of 400, X 1592 is 10.0025 units, so Left is (10.0025 + 11) *
// 20, rounded to 420. A V of 0 lies 160 pixels above the bottom edge, so Top is 240.
MarkerPlace GroupToMarker(const MapView& view, PlanePoint point, int height) {
  const double s = view.PixelsPerUnit;
  const double left = RoundHalfEven((point.X / CoordinateScale - view.OriginX) * s);
  const double top = height - RoundHalfEven((point.V / CoordinateScale - view.OriginY) * s);
  MarkerPlace place;
  place.Left = Clamp16(left, place.Clamped);
  place.Top = Clamp16(top, place.Clamped);
  return place;
}

// Not an exact inverse of GroupToMarker, which rounds to whole pixels: at 20 pixels per unit one
// pixel spans about 8 stored units, so a position read back from its pixel can be some 4 units
// off.
Result<PlanePoint> MarkerToGroup(const MapView& view, int left, int top, int height) {
  const double s = view.PixelsPerUnit;
  const double x = RoundHalfEven(CoordinateScale * (left / s + view.OriginX));
  const double v = RoundHalfEven(CoordinateScale * ((height - top) / s + view.OriginY));
  if (!Fits16(x) || !Fits16(v)) return RangeCheckError();
  return PlanePoint{static_cast<int16_t>(x), static_cast<int16_t>(v)};
}

DisplayPoint PixelToDisplay(const MapView& view, int px, int py, int height) {
  const double s = view.PixelsPerUnit;
  return {px / s + view.OriginX, (height - py) / s + view.OriginY};
}

std::string PointerReadout(const MapView& view, int px, int py, int height, char decimalSeparator) {
  const DisplayPoint point = PixelToDisplay(view, px, py, height);
  return "X:" + FormatDisplayValue(point.X, decimalSeparator) + " Y:" + FormatDisplayValue(point.V, decimalSeparator);
}

Result<void> PanView(MapView& view, int unitsRight, int unitsUp) {
  const double x = view.OriginX + unitsRight;
  const double y = view.OriginY + unitsUp;
  if (!Fits16(x) || !Fits16(y)) return RangeCheckError();
  view.OriginX = x;
  view.OriginY = y;
  return {};
}

// Content that moves right uncovers lower X values, so dx is subtracted; content that moves down
// uncovers higher vertical values, so dy is added. At 20 pixels per unit, 5 pixels shift the
// origin by 0.25.
Result<void> PanByPixels(MapView& view, int dx, int dy) {
  const double s = view.PixelsPerUnit;
  const double x = view.OriginX - dx / s;
  const double y = view.OriginY + dy / s;
  if (!Fits16(x) || !Fits16(y)) return RangeCheckError();
  view.OriginX = x;
  view.OriginY = y;
  return {};
}

// A map of 440 by 320 pixels gets the origin (-11, -8), the same as a fresh MapView.
void CentreView(MapView& view, int width, int height) {
  view.ZoomNumerator = 1;
  view.ZoomDenominator = 1;
  view.PixelsPerUnit = kBasePixelsPerUnit;
  view.OriginX = -(width / 2.0) / kBasePixelsPerUnit;
  view.OriginY = -(height / 2.0) / kBasePixelsPerUnit;
}

bool FitView(MapView& view, const std::vector<PlanePoint>& points, int width, int height, FitMargins margins) {
  if (points.empty()) return false;
  double minX = points.front().X;
  double maxX = minX;
  double minV = points.front().V;
  double maxV = minV;
  for (const PlanePoint& point : points) {
    minX = std::min<double>(minX, point.X);
    maxX = std::max<double>(maxX, point.X);
    minV = std::min<double>(minV, point.V);
    maxV = std::max<double>(maxV, point.V);
  }
  const double spanX = (maxX - minX) / CoordinateScale;
  const double spanV = (maxV - minV) / CoordinateScale;
  // At least one pixel, so that a map smaller than its margins still gives the zoom test and the
  // centring a positive size.
  const int availableWidth = std::max(1, width - margins.Left - margins.Right);
  const int availableHeight = std::max(1, height - margins.Top - margins.Bottom);
  // The zoom steps from the closest allowed outward; the farthest one when none fits.
  MapView zoomed = view;
  zoomed.ZoomNumerator = 1;
  zoomed.ZoomDenominator = 1;
  zoomed.PixelsPerUnit = kBasePixelsPerUnit;
  // Climbs through 40 and 80 to 160 before the next loop steps back out. A span of 10 units in 600
  // free pixels needs 1600, then 800, then 400, so it settles at 40 pixels per unit.
  while (zoomed.PixelsPerUnit < kMaxFitPixelsPerUnit && ZoomIn(zoomed)) {
  }
  while ((spanX * zoomed.PixelsPerUnit > availableWidth || spanV * zoomed.PixelsPerUnit > availableHeight) &&
         ZoomOut(zoomed)) {
  }
  const double s = zoomed.PixelsPerUnit;
  const double centreX = (minX + maxX) / 2 / CoordinateScale;
  const double centreV = (minV + maxV) / 2 / CoordinateScale;
  zoomed.OriginX = centreX - (margins.Left + availableWidth / 2.0) / s;
  // OriginY belongs to the bottom edge, so the middle of the free area is measured upward from
  // there.
  zoomed.OriginY = centreV - (height - margins.Top - availableHeight / 2.0) / s;
  if (!Fits16(zoomed.OriginX) || !Fits16(zoomed.OriginY)) return false;
  view = zoomed;
  return true;
}

// One term of the fraction stays 1, so zooming in first undoes a zoom out: 1/4, 1/2, 1/1, 2/1 give
// 5, 10, 20 and 40 pixels per unit.
bool ZoomIn(MapView& view) {
  int numerator = view.ZoomNumerator;
  int denominator = view.ZoomDenominator;
  if (denominator == 1) {
    numerator *= 2;
  } else {
    denominator /= 2;
  }
  const int16_t pixels = ZoomedPixelsPerUnit(numerator, denominator);
  if (pixels > kMaxPixelsPerUnit) return false;
  view.ZoomNumerator = static_cast<int16_t>(numerator);
  view.ZoomDenominator = static_cast<int16_t>(denominator);
  view.PixelsPerUnit = pixels;
  return true;
}

bool ZoomOut(MapView& view) {
  int numerator = view.ZoomNumerator;
  int denominator = view.ZoomDenominator;
  if (numerator == 1) {
    denominator *= 2;
  } else {
    numerator /= 2;
  }
  const int16_t pixels = ZoomedPixelsPerUnit(numerator, denominator);
  // 1/32 would give 0 pixels; refusing it also keeps the transforms from dividing by zero.
  if (pixels < kMinPixelsPerUnit) return false;
  view.ZoomNumerator = static_cast<int16_t>(numerator);
  view.ZoomDenominator = static_cast<int16_t>(denominator);
  view.PixelsPerUnit = pixels;
  return true;
}

namespace {

// A zoom step about a pixel: the step, then the origin moved so that the display point under the
// pixel is under it again.
bool ZoomAbout(MapView& view, bool (*step)(MapView&), double px, double py, int height) {
  // The point must be read at the old scale, before the step. With origin 0 and px 100, going from
  // 20 to 40 pixels per unit holds unit 5 in place by moving the origin to 2.5.
  const double s0 = view.PixelsPerUnit;
  const double x = view.OriginX + px / s0;
  const double v = view.OriginY + (height - py) / s0;
  MapView zoomed = view;
  if (!step(zoomed)) return false;
  const double s1 = zoomed.PixelsPerUnit;
  zoomed.OriginX = x - px / s1;
  zoomed.OriginY = v - (height - py) / s1;
  if (!Fits16(zoomed.OriginX) || !Fits16(zoomed.OriginY)) return false;
  view = zoomed;
  return true;
}

}  // namespace

bool ZoomInAbout(MapView& view, double px, double py, int height) { return ZoomAbout(view, ZoomIn, px, py, height); }
bool ZoomOutAbout(MapView& view, double px, double py, int height) { return ZoomAbout(view, ZoomOut, px, py, height); }

std::vector<GridLine> VerticalGridLines(const MapView& view, int width) {
  std::vector<GridLine> lines;
  const double s = view.PixelsPerUnit;
  // Starts at the first whole unit inside the map: an OriginX of -10.5 gives a first line for -10
  // at pixel 10 when the scale is 20.
  for (double value = std::ceil(view.OriginX); value <= std::floor(view.OriginX + width / s); ++value) {
    lines.push_back({static_cast<int>(RoundHalfEven((value - view.OriginX) * s)), static_cast<int>(value)});
  }
  return lines;
}

std::vector<GridLine> HorizontalGridLines(const MapView& view, int height) {
  std::vector<GridLine> lines;
  const double s = view.PixelsPerUnit;
  for (double value = std::ceil(view.OriginY); value <= std::floor(view.OriginY + height / s); ++value) {
    lines.push_back({height - static_cast<int>(RoundHalfEven((value - view.OriginY) * s)), static_cast<int>(value)});
  }
  return lines;
}

}  // namespace orlu::waypoints
