// The "Ship Type" target convention: shown as the craft code, stored one below, as bytes.
#include "vocabulary/group_rules.h"

#include <gtest/gtest.h>

namespace orlu::groups {
namespace {

TEST(ShipTypeTargets, ShowPlusOneAndStoreMinusOneAsBytes) {
  EXPECT_EQ(ShownTarget(kShipTypeTarget, 4), 5);   // TIE Fighter
  EXPECT_EQ(StoredTarget(kShipTypeTarget, 1), 0);  // X-Wing
  EXPECT_EQ(ShownTarget(kShipTypeTarget, 255), 0);
  EXPECT_EQ(StoredTarget(kShipTypeTarget, 0), 255);
  EXPECT_EQ(ShownTarget(1, 4), 4);
  EXPECT_EQ(StoredTarget(1, 4), 4);
}

TEST(ShipTypeTargets, EveryStoredValueOfEveryTypeSurvivesShowingAndStoring) {
  for (int type = 0; type < 256; ++type) {
    for (int stored = 0; stored < 256; ++stored) {
      const int shown = ShownTarget(type, static_cast<uint8_t>(stored));
      ASSERT_GE(shown, 0);
      ASSERT_LE(shown, 255);
      ASSERT_EQ(StoredTarget(type, shown), stored) << type << " " << stored;
    }
  }
}

}  // namespace
}  // namespace orlu::groups
