// The waypoint map's transforms and view commands, from the start view the editor opens with.
#include "waypoints/map_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "waypoints/coordinates.h"

namespace orlu::waypoints {
namespace {

// The map's height in pixels for most of these tests. Pixels count downwards and the vertical
// coordinate upwards, so the transforms need the height to turn one into the other.
constexpr int kHeight = 312;

TEST(MapTransform, StartViewPlacesTheOriginAndReadsItBack) {
  const MapView view;
  // The start view has its lower left corner at -11, -8 and 20 pixels a unit, so zero lies 11 × 20
  // = 220 from the left and 312 - 8 × 20 = 152 from the top.
  EXPECT_EQ(GroupToMarker(view, {0, 0}, kHeight), (MarkerPlace{220, 152, false}));
  EXPECT_EQ(PointerReadout(view, 220, 152, kHeight, '.'), "X: 0.00 Y: 0.00");
  // The lower left pixel reads back the view's origin; the last argument is the decimal separator.
  EXPECT_EQ(PointerReadout(view, 0, kHeight, kHeight, ','), "X:-11,00 Y:-8,00");
}

TEST(MapTransform, SnapsAPositionToTheNearestPixelOnce) {
  const MapView view;
  const MarkerPlace place = GroupToMarker(view, {100, 0}, kHeight);
  // 100 / 159.16 × 20 is 12.57 pixels, rounded to 13 and added to 220. Going back, 13 pixels are
  // 0.65 units or 103.45, stored as 103, which again lands on pixel 233, so a marker does not
  // creep when it is converted repeatedly.
  EXPECT_EQ(place.Left, 233);
  const Result<PlanePoint> back = MarkerToGroup(view, place.Left, place.Top, kHeight);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->X, 103);
  EXPECT_EQ(back->V, 0);
  EXPECT_EQ(GroupToMarker(view, {103, 0}, kHeight).Left, 233);
}

TEST(MapTransform, ConvertsADroppedMarker) {
  const MapView view;
  // 97 / 20 - 11 = -6.15 across and (312 - 198) / 20 - 8 = -2.3 up.
  const Result<PlanePoint> dropped = MarkerToGroup(view, 97, 198, kHeight);
  ASSERT_TRUE(dropped.ok());
  EXPECT_EQ(*dropped, (PlanePoint{-979, -366}));  // 159.16 × -6.15 and 159.16 × -2.3
}

TEST(MapTransform, RoundsExactHalvesToEven) {
  // std::lround would take 0.5 to 1 and 2.5 to 3. The last two cases show that only exact halves
  // go to the even neighbour.
  const double cases[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

TEST(MapTransform, ReadsTheVerticalAxisOfThePlaneShown) {
  MapView view;
  store::TWaypoint waypoint{10, 20, 30, true};
  EXPECT_EQ(VerticalCoordinate(view, waypoint), 20);
  view.ShowsXY = false;
  EXPECT_EQ(VerticalCoordinate(view, waypoint), 30);
  // With ShowsXY off, only the third coordinate may change; the hidden second one and the flag
  // keep their values.
  SetVerticalCoordinate(view, waypoint, -5);
  EXPECT_EQ(waypoint, (store::TWaypoint{10, 20, -5, true}));
}

TEST(MapTransform, ClampsMarkersToSixteenBitsAndRefusesStoringPastThem) {
  MapView view;
  while (ZoomIn(view)) {
  }
  ASSERT_EQ(view.PixelsPerUnit, 640);
  // 32767 is about 206 units, some 139,000 pixels from the left edge at this zoom. The axis is
  // turned over, so the lowest vertical coordinate gives the largest Top.
  EXPECT_EQ(GroupToMarker(view, {32767, -32768}, kHeight), (MarkerPlace{32767, 32767, true}));
  EXPECT_EQ(GroupToMarker(view, {-32768, 32767}, kHeight), (MarkerPlace{-32768, -32768, true}));
  EXPECT_FALSE(GroupToMarker(view, {0, 0}, kHeight).Clamped);

  MapView far;
  far.PixelsPerUnit = 1;
  far.ZoomDenominator = 16;
  far.OriginX = 300;
  // Pixel 10 at one pixel a unit is 300 + 10 = 310 units, about 49,340 when stored, which does not
  // fit in 16 bits. A marker is clamped for display, but a position to be stored is refused.
  const Result<PlanePoint> stored = MarkerToGroup(far, 10, 100, kHeight);
  ASSERT_FALSE(stored.ok());
  EXPECT_EQ(stored.error().message, "Range check error");
}

TEST(MapView, ZoomsBetweenOneAndSixHundredFortyPixelsPerUnit) {
  MapView view;
  std::vector<int> steps;
  while (ZoomOut(view)) steps.push_back(view.PixelsPerUnit);
  // The steps fit 20 × numerator / denominator in whole pixels: 20 / 8 = 2.5 gives 2 and 20 / 16 =
  // 1.25 gives 1.
  EXPECT_EQ(steps, (std::vector<int>{10, 5, 2, 1}));
  EXPECT_EQ(view.PixelsPerUnit, 1);

  steps.clear();
  while (ZoomIn(view)) steps.push_back(view.PixelsPerUnit);
  // The way back is 2, 5, 10 and not 2, 4, 8, so the zoom cannot be kept by doubling the rounded
  // pixel count; the fraction has to be carried along.
  EXPECT_EQ(steps, (std::vector<int>{2, 5, 10, 20, 40, 80, 160, 320, 640}));
  EXPECT_EQ(view.ZoomNumerator, 32);
  EXPECT_EQ(view.ZoomDenominator, 1);
  // The plain zoom leaves the origin alone, so the lower left corner is its fixed point.
  EXPECT_EQ(view.OriginX, -11);
  EXPECT_EQ(view.OriginY, -8);
}

TEST(MapView, CentreResetsTheZoomAndPutsTheOriginInTheMiddleKeepingThePlane) {
  struct Case {
    int width;
    int height;
  };
  for (const Case c : {Case{440, 320}, Case{1920, 1080}, Case{201, 97}}) {
    MapView view;
    view.ShowsXY = false;
    // Two zoom steps and a pan move the view away from its defaults, so that CentreView has
    // something to reset.
    ASSERT_TRUE(ZoomIn(view));
    ASSERT_TRUE(ZoomIn(view));
    ASSERT_TRUE(PanView(view, 3, -2).ok());
    EXPECT_EQ(view.PixelsPerUnit, 80);
    CentreView(view, c.width, c.height);
    EXPECT_FALSE(view.ShowsXY);
    EXPECT_EQ(view.PixelsPerUnit, 20);
    EXPECT_EQ(view.ZoomNumerator, 1);
    EXPECT_EQ(view.ZoomDenominator, 1);
    const DisplayPoint middle = PixelToDisplay(view, c.width / 2, c.height / 2, c.height);
    // 0.05 units are one pixel at 20 pixels a unit, which leaves room for the halved odd sizes 201
    // and 97.
    EXPECT_NEAR(middle.X, 0, 0.05) << c.width;
    EXPECT_NEAR(middle.V, 0, 0.05) << c.height;
  }
  // The map of the start view's size centres as the start view does.
  MapView view;
  CentreView(view, 440, 320);
  EXPECT_EQ(view, MapView{});
}

TEST(MapView, FitTakesTheClosestZoomStepThatHoldsEveryPointAndCentresThem) {
  struct Case {
    std::vector<PlanePoint> points;
    int16_t pixelsPerUnit;
  };
  const FitMargins margins{4, 10, 40, 16};
  // 440 x 320 less the margins: 396 x 294 pixels for the points.
  const std::vector<Case> cases = {
      {{{0, 0}, {1592, 0}}, 20},                // 10 units across: 39.6 pixels a unit hold them, 40 do not
      {{{0, 0}, {0, 1592}}, 20},                // 10 units up: 29.4
      {{{-32768, -32768}, {32767, 32767}}, 1},  // the whole range: the farthest step
      {{{500, 500}}, kMaxFitPixelsPerUnit},     // one point: no closer than the limit
      {{{0, 0}, {159, 159}}, kMaxFitPixelsPerUnit},
      {{{-800, 300}, {800, 320}, {0, -350}}, 20},  // about 10 units across
  };
  for (const Case& c : cases) {
    MapView view;
    ASSERT_TRUE(FitView(view, c.points, 440, 320, margins));
    EXPECT_EQ(view.PixelsPerUnit, c.pixelsPerUnit) << c.points.size();
    // At one pixel a unit the whole range is about 412 pixels wide and the room only 396, so the
    // points cannot keep within the margins and their places are not checked.
    if (c.pixelsPerUnit == 1) continue;
    // Starting values outside the 16-bit range of a marker, so the first point replaces all four.
    int minLeft = 1 << 20;
    int maxLeft = -(1 << 20);
    int minTop = 1 << 20;
    int maxTop = -(1 << 20);
    for (const PlanePoint& point : c.points) {
      const MarkerPlace place = GroupToMarker(view, point, 320);
      EXPECT_GE(place.Left, margins.Left);
      EXPECT_LE(place.Left, 440 - margins.Right);
      EXPECT_GE(place.Top, margins.Top);
      EXPECT_LE(place.Top, 320 - margins.Bottom);
      minLeft = std::min<int>(minLeft, place.Left);
      maxLeft = std::max<int>(maxLeft, place.Left);
      minTop = std::min<int>(minTop, place.Top);
      maxTop = std::max<int>(maxTop, place.Top);
    }
    // Centred in the room the margins leave.
    EXPECT_NEAR((minLeft + maxLeft) / 2.0, margins.Left + (440 - margins.Left - margins.Right) / 2.0, 1.0);
    // The middle of the room is 10 + 294 / 2 = 157 from the top. One pixel of tolerance covers the
    // snapping of markers to whole pixels.
    EXPECT_NEAR((minTop + maxTop) / 2.0, margins.Top + (320 - margins.Top - margins.Bottom) / 2.0, 1.0);
  }
  MapView view;
  // Without points there is nothing to fit: the call reports false and the view keeps its start
  // values.
  EXPECT_FALSE(FitView(view, {}, 440, 320, margins));
  EXPECT_EQ(view, MapView{});
}

TEST(MapView, PansByOneUnitUntilTheOriginWouldOverflow) {
  MapView view;
  ASSERT_TRUE(PanView(view, -1, 1).ok());
  EXPECT_EQ(view.OriginX, -12);
  EXPECT_EQ(view.OriginY, -7);
  view.OriginX = 32767;
  const Result<void> pan = PanView(view, 1, 0);
  ASSERT_FALSE(pan.ok());
  EXPECT_EQ(pan.error().message, "Range check error");
  // A refused pan must leave the origin as it was.
  EXPECT_EQ(view.OriginX, 32767);
}

TEST(MapView, ZoomsAboutAPixelKeepingThePointUnderIt) {
  struct Case {
    int px, py;
    bool in;
  };
  const Case cases[] = {{220, 156, true}, {220, 156, false}, {0, 0, true}, {439, 311, false}, {37, 250, true}};
  for (const Case& c : cases) {
    MapView view;
    // Moves the origin to -8, -9, so the test does not lean on the start view's values.
    ASSERT_TRUE(PanView(view, 3, -1).ok());
    const DisplayPoint before = PixelToDisplay(view, c.px, c.py, kHeight);
    // For pixel 220 the point is -8 + 220 / 20 = 3. At 40 pixels a unit it lies 5.5 units from the
    // edge, so the origin has to become -2.5; a whole-number origin could not hold the point
    // still.
    ASSERT_TRUE(c.in ? ZoomInAbout(view, c.px, c.py, kHeight) : ZoomOutAbout(view, c.px, c.py, kHeight));
    EXPECT_EQ(view.PixelsPerUnit, c.in ? 40 : 10) << c.px << "," << c.py;
    const DisplayPoint after = PixelToDisplay(view, c.px, c.py, kHeight);
    EXPECT_NEAR(after.X, before.X, 1e-9) << c.px << "," << c.py;
    EXPECT_NEAR(after.V, before.V, 1e-9) << c.px << "," << c.py;
  }
  // Zooming about the bottom-left corner is the plain zoom.
  MapView corner;
  MapView plain;
  ASSERT_TRUE(ZoomInAbout(corner, 0, kHeight, kHeight));
  ASSERT_TRUE(ZoomIn(plain));
  EXPECT_EQ(corner, plain);
}

TEST(MapView, ZoomingAboutAPixelStopsAtTheLimits) {
  MapView view;
  int steps = 0;
  while (ZoomInAbout(view, 100, 100, kHeight)) ++steps;
  // 40, 80, 160, 320 and 640: five doublings from 20.
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(view.PixelsPerUnit, 640);
  const MapView atLimit = view;
  EXPECT_FALSE(ZoomInAbout(view, 100, 100, kHeight));
  // The refused zoom must not shift the origin either, or turning the wheel at the limit would
  // make the map drift.
  EXPECT_EQ(view, atLimit);
  while (ZoomOutAbout(view, 300, 10, kHeight)) {
  }
  EXPECT_EQ(view.PixelsPerUnit, 1);
}

TEST(MapView, APanByPixelsMovesTheContentWithThePointer) {
  MapView view;
  const MarkerPlace before = GroupToMarker(view, {0, 0}, kHeight);
  ASSERT_TRUE(PanByPixels(view, 30, -10).ok());
  EXPECT_EQ(GroupToMarker(view, {0, 0}, kHeight), (MarkerPlace{int16_t(before.Left + 30), int16_t(before.Top - 10)}));
  // 30 pixels are 1.5 units. The content moves right, so the origin moves left, from -11 to -12.5;
  // moving it up by 10 pixels lowers the other origin by 0.5.
  EXPECT_DOUBLE_EQ(view.OriginX, -12.5);
  EXPECT_DOUBLE_EQ(view.OriginY, -8.5);
  view.OriginX = 32767;
  const MapView edge = view;
  // Dragging left by 20 pixels raises the origin by one unit, past 32767, so it is refused and the
  // view stays whole.
  EXPECT_FALSE(PanByPixels(view, -20, 0).ok());
  EXPECT_EQ(view, edge);
}

TEST(MapGrid, LinesOfAViewBetweenWholeUnitsStandOnTheirCoordinates) {
  MapView view;
  view.OriginX = -10.3;
  view.OriginY = -7.75;
  const std::vector<GridLine> vertical = VerticalGridLines(view, 100);
  // The first whole unit right of -10.3 is -10, 0.3 × 20 = 6 pixels in; further lines follow every
  // 20 pixels up to the width.
  EXPECT_EQ(vertical, (std::vector<GridLine>{{6, -10}, {26, -9}, {46, -8}, {66, -7}, {86, -6}}));
  const std::vector<GridLine> horizontal = HorizontalGridLines(view, kHeight);
  // -7 lies 0.75 units above the lower edge, which is 15 pixels.
  EXPECT_EQ(horizontal.front(), (GridLine{kHeight - 15, -7}));
  // Each line stands where the marker of its coordinate has its corner.
  for (const GridLine& line : vertical)
    EXPECT_EQ(GroupToMarker(view, {int16_t(std::lround(line.Value * CoordinateScale)), 0}, kHeight).Left,
              line.Position);
}

TEST(MapGrid, LinesPassThroughTheCoordinatesTheyAreLabelledWith) {
  const MapView view;
  const std::vector<GridLine> vertical = VerticalGridLines(view, 100);
  // A line exactly on the far edge, here pixel 100, is included.
  EXPECT_EQ(vertical, (std::vector<GridLine>{{0, -11}, {20, -10}, {40, -9}, {60, -8}, {80, -7}, {100, -6}}));

  const std::vector<GridLine> horizontal = HorizontalGridLines(view, kHeight);
  ASSERT_EQ(horizontal.size(), 16u);  // 312 div 20 = 15, lines 0..15
  EXPECT_EQ(horizontal.front(), (GridLine{312, -8}));
  EXPECT_EQ(horizontal.back(), (GridLine{12, 7}));
  // The zero lines cross where the marker of (0, 0) has its corner.
  const MarkerPlace origin = GroupToMarker(view, {0, 0}, kHeight);
  // Width 100 ends at coordinate -6, so a wider map is needed to reach the zero line at pixel 220,
  // the entry at index 11.
  const std::vector<GridLine> wide = VerticalGridLines(view, 400);
  EXPECT_EQ(wide[11], (GridLine{origin.Left, 0}));
  EXPECT_EQ(horizontal[8], (GridLine{origin.Top, 0}));
}

}  // namespace
}  // namespace orlu::waypoints
