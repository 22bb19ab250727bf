// The built-in menus: well-formed entries and the codes each offers.
#include "vocabulary/menus.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "vocabulary/vocabulary.h"

namespace orlu::vocabulary {
namespace {

using Kind = MenuEntry::Kind;

// Every item in menu order, descending into submenus; checks the shape of the other entries.
void CollectItems(std::span<const MenuEntry> menu, std::vector<const MenuEntry*>& items) {
  // The checks are EXPECTs, so one malformed entry does not hide those after it.
  for (const MenuEntry& entry : menu) {
    switch (entry.kind) {
      case Kind::Item:
        EXPECT_FALSE(entry.Caption.empty());
        EXPECT_TRUE(entry.Children.empty()) << entry.Caption;
        // Keeps the address of the menu's own entry, not a copy, so the collected items are usable
        // only while the menu's storage lives.
        items.push_back(&entry);
        break;
      case Kind::Submenu:
        EXPECT_FALSE(entry.Caption.empty());
        EXPECT_EQ(entry.Code, -1) << entry.Caption;
        EXPECT_FALSE(entry.Children.empty()) << entry.Caption;
        // Appends to the same vector, so a submenu's items stand where the submenu itself stands
        // in the order.
        CollectItems(entry.Children, items);
        break;
      case Kind::Separator:
      case Kind::ColumnBreak:
        EXPECT_EQ(entry.Code, -1);
        EXPECT_TRUE(entry.Children.empty());
        break;
    }
  }
}

TEST(PopTypeMenu, GroupsCraftInItsEightSubmenus) {
  const std::vector<std::string_view> expected = {"Rebel fighters",  "Imperial fighters", "Starships",
                                                  "Transport Craft", "Freighter Craft",   "Utility Craft",
                                                  "Base Craft",      "Space Objects"};
  std::vector<std::string_view> captions;
  // An entry outside the submenus, even a separator, fails twice: by its kind and by its extra
  // caption in the list.
  for (const MenuEntry& entry : PopTypeMenu()) {
    EXPECT_EQ(entry.kind, Kind::Submenu);
    captions.push_back(entry.Caption);
  }
  EXPECT_EQ(captions, expected);
}

TEST(PopTypeMenu, OffersEveryChoosableCraftOnceUnderItsTableNameButFour) {
  std::vector<const MenuEntry*> items;
  CollectItems(PopTypeMenu(), items);

  std::set<int> offered;
  std::map<int, std::string_view> renamed;
  std::vector<std::string_view> withoutAction;
  for (const MenuEntry* item : items) {
    // Items without a code are set aside before the cast below: -1 as a byte is 255, which has a
    // row of its own in the craft table.
    if (item->Code == -1) {
      withoutAction.push_back(item->Caption);
      continue;
    }
    // The range is checked before the cast, or a code of 261 would wrap to 5 and pass as another
    // craft.
    ASSERT_GE(item->Code, 0);
    ASSERT_LE(item->Code, 255);
    EXPECT_TRUE(offered.insert(item->Code).second) << "code " << item->Code << " twice";
    const auto code = static_cast<uint8_t>(item->Code);
    ASSERT_TRUE(RowOf(CraftTypeTable, code).has_value()) << item->Code;
    // Only differing captions are recorded, so the comparison below fails for an unexpected
    // renaming as well as for a lost one.
    if (item->Caption != CodeName(CraftTypeTable, code)) renamed[item->Code] = item->Caption;
  }

  EXPECT_EQ(renamed, (std::map<int, std::string_view>{
                         {30, "Heavy Lifter"}, {44, "C-3 Passenger Liner"}, {70, "COMM SAT 1"}, {71, "COMM SAT 2"}}));
  // The base craft listed without an action keep the table's captions, ampersand doubled.
  EXPECT_EQ(withoutAction, (std::vector<std::string_view>{"R&&D Facility", "Warhead Launcher", "Laser Battery"}));

  std::set<int> expected;
  for (const TVocabularyRow& row : CraftTypeTable) expected.insert(row.Code);
  // 66, 67 and 68 are the rows of the three captions without an action; 77 and 255 are in the
  // table but not in the menu. The 76 rows less these five leave 71 codes to offer.
  for (int notOffered : {66, 67, 68, 77, 255}) expected.erase(notOffered);
  EXPECT_EQ(offered, expected);
}

TEST(PopAssMenu, OffersExactlyTheOrderCodesInTwoColumns) {
  const std::span<const MenuEntry> menu = PopAssMenu();
  size_t breaks = 0;
  size_t breakAt = 0;
  for (size_t i = 0; i < menu.size(); ++i) {
    EXPECT_NE(menu[i].kind, Kind::Submenu);
    EXPECT_NE(menu[i].kind, Kind::Separator);
    if (menu[i].kind == Kind::ColumnBreak) {
      ++breaks;
      breakAt = i;
    }
  }
  EXPECT_EQ(breaks, 1u);
  // Fifteen orders stand before the break and fifteen after it, which with the break itself makes
  // the 31 entries.
  EXPECT_EQ(breakAt, 15u);
  EXPECT_EQ(menu.size(), 31u);

  std::vector<const MenuEntry*> items;
  CollectItems(menu, items);
  // Multisets compare the counts too, so an order offered twice shows up, which a set would hide.
  // The order of entries is not compared here; the captions at the ends and after the break pin it
  // in part.
  std::multiset<int> offered;
  for (const MenuEntry* item : items) offered.insert(item->Code);
  std::multiset<int> orders;
  for (const TVocabularyRow& row : OrderTable) orders.insert(row.Code);
  EXPECT_EQ(offered, orders);
  EXPECT_EQ(menu.front().Caption, "Hold Steady");
  EXPECT_EQ(menu[breakAt + 1].Caption, "Board And Deliver Cargo");
  EXPECT_EQ(menu.back().Caption, "Starship Return To Base");
}

}  // namespace
}  // namespace orlu::vocabulary
