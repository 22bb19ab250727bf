// The built-in menus `poptype` and `Popass`.
#include "vocabulary/menus.h"

namespace orlu::vocabulary {
namespace {

// Lays out two menu trees as constant data and hands them out as spans. Small constexpr builders
// make the entries, and each child array is defined ahead of the array that refers to it, because
// a Submenu entry holds only a span over its children. The type menu nests unevenly, so code that
// walks it has to follow Children at each level. The codes are written out here rather than looked
// up in the vocabulary tables, so a code changed there has to be changed here too.
constexpr int kNoAction = -1;

// The code is an int so that -1 can stand beside the byte codes. Test for -1, not for zero: "Hold
// Steady" carries the real code 0.
constexpr MenuEntry Item(std::string_view caption, int code) { return {MenuEntry::Kind::Item, caption, code, {}}; }
constexpr MenuEntry Separator() { return {MenuEntry::Kind::Separator, {}, kNoAction, {}}; }
constexpr MenuEntry ColumnBreak() { return {MenuEntry::Kind::ColumnBreak, {}, kNoAction, {}}; }
// The entry does not own its children, so they must be an array with static storage, as those
// below are; a temporary list would leave the span dangling.
constexpr MenuEntry Submenu(std::string_view caption, std::span<const MenuEntry> children) {
  return {MenuEntry::Kind::Submenu, caption, kNoAction, children};
}

// Array order is display order and says nothing about codes: 14 stands before 13 here.
constexpr MenuEntry kRebelFighters[] = {
    Item("X-Wing", 1),           Item("Y-Wing", 2), Item("A-Wing", 3),  Item("B-Wing", 4),
    Item("Z-95 Headhunter", 14), Separator(),       Item("T-Wing", 13), Item("R-41 Starchaser", 15),
};

// These codes (5 to 9, 12 and 16) are the ones IsPlayerCraftType accepts, so a craft added to one
// may concern the other.
constexpr MenuEntry kImperialFighters[] = {
    Item("TIE Fighter", 5),  Item("TIE Interceptor", 6),  Item("TIE Bomber", 7), Item("TIE Advanced", 8),
    Item("TIE Defender", 9), Item("Assault Gunboat", 16), Separator(),           Item("Missile Boat", 12),
};

constexpr MenuEntry kStarships[] = {
    Item("Corellian Corvette", 40),
    Item("Modified Corvette", 41),
    Item("Nebulon B Frigate", 42),
    Item("Modified Frigate", 43),
    Item("Calamari Cruiser", 49),
    Item("Light Calamari", 50),
    Item("Interdictor Cruiser", 51),
    Item("Victory Star Destroyer", 52),
    Item("Imperial Star Destroyer", 53),
    Separator(),
    Item("C-3 Passenger Liner", 44),
    Item("Strike Cruiser", 46),
    Item("Escort Carrier", 47),
    Item("Carrack Cruiser", 45),
    Item("Dreadnought", 48),
};

constexpr MenuEntry kTransportCraft[] = {
    Item("Tyderian Shuttle", 17),  Item("Escort Shuttle", 18),      Item("Transport", 21),
    Item("Assault Transport", 22), Item("Corellian Transport", 38), Separator(),
    Item("Escort Transport", 23),  Item("Muurian Transport", 37),
};

constexpr MenuEntry kFreighterCraft[] = {
    Item("Freighter", 32),
    Item("Cargo Ferry", 33),
    Item("Modular Conveyor", 34),
    Item("Container Transport", 35),
};

constexpr MenuEntry kUtilityCraft[] = {
    Item("Tug", 24), Item("Heavy Lifter", 30), Item("Space Patrol Craft", 19),
    Separator(),     Item("Scout Craft", 20),  Item("Combat Utility Vehicle", 25),
};

constexpr MenuEntry kPlatforms[] = {
    Item("Platform XQ1", 60), Item("Platform XQ2", 61), Item("Platform XQ3", 62),
    Item("Platform XQ4", 63), Item("Platform XQ5", 64), Item("Platform XQ6", 65),
};

// The codes form two runs, 26 to 29 and 55 to 59, and the separator marks the gap; a container's
// code cannot be counted on from "Container A".
constexpr MenuEntry kContainers[] = {
    Item("Container A", 26),
    Item("Container B", 27),
    Item("Container C", 28),
    Item("Container D", 29),
    Separator(),
    Item("Container E", 55),
    Item("Container F", 56),
    Item("Container G", 57),
    Item("Container H", 58),
    Item("Container I", 59),
};

// Match entries by code, not by caption: code 70 is "COMM SAT 1" here but "Satellite 1" in
// CraftTypeTable.
constexpr MenuEntry kSpaceObjects[] = {
    Item("Mine A", 74),     Item("Mine B", 75),     Item("Mine C", 76),     Item("COMM SAT 1", 70),
    Item("COMM SAT 2", 71), Item("Nav Buoy 1", 83), Item("Nav Buoy 2", 84), Item("Probe 1", 80),
    Item("Probe 2", 81),    Item("Planet", 87),     Item("Asteroid", 86),
};

// The three items without an action have codes in CraftTypeTable (66, 67 and 68), so a group can
// hold a craft type that a search of this menu by code does not find.
constexpr MenuEntry kBaseCraft[] = {
    Submenu("Platforms", kPlatforms),
    Submenu("Containers", kContainers),
    Item("Factory XG-17", 69),
    Separator(),
    // Shown without an action: these craft are listed but not offered for choice.
    Item("R&&D Facility", kNoAction),
    Item("Warhead Launcher", kNoAction),
    Item("Laser Battery", kNoAction),
};

// No entry at this level carries a code. Finding 26, for example, goes through "Base Craft" and
// "Containers" to "Container A".
constexpr MenuEntry kPopType[] = {
    Submenu("Rebel fighters", kRebelFighters),
    Submenu("Imperial fighters", kImperialFighters),
    Submenu("Starships", kStarships),
    Submenu("Transport Craft", kTransportCraft),
    Submenu("Freighter Craft", kFreighterCraft),
    Submenu("Utility Craft", kUtilityCraft),
    Submenu("Base Craft", kBaseCraft),
    Submenu("Space Objects", kSpaceObjects),
};

// The position matches the code only for the first twelve entries; the next one, "Wait (fighter)",
// carries 19. The ColumnBreak takes a slot of its own, so an index into this array is not an index
// among the orders.
constexpr MenuEntry kPopAss[] = {
    Item("Hold Steady", 0),
    Item("Return To Base", 1),
    Item("Follow Flight Plan", 2),
    Item("Fly In Formation", 3),
    Item("Rendez-Vous", 4),
    Item("Disabled", 5),
    Item("Await Boarding", 6),
    Item("Attack Target", 7),
    Item("Attack Escorts", 8),
    Item("Attack In Response", 9),
    Item("Fly Escort", 10),
    Item("Attack And Disable", 11),
    Item("Wait (fighter)", 19),
    Item("Wait (starship)", 20),
    Item("Drop Off Craft", 18),
    ColumnBreak(),
    Item("Board And Deliver Cargo", 12),
    Item("Board And Seize Cargo", 13),
    Item("Board And Exchange Cargo", 14),
    Item("Board And Capture", 15),
    Item("Board And Destroy Cargo", 16),
    Item("Pick-up Cargo", 17),
    Item("Just Board ($1f)", 31),
    Item("Board And Repair", 32),
    Item("Starship Defensive Patrol", 21),
    Item("Starship Offensive Patrol", 26),
    Item("Starship Await Return Of Craft", 22),
    Item("Starship Await Launch Of Craft", 23),
    Item("Starship Await Boarding Craft", 24),
    Item("Starship Await Boarding Craft To Appear", 25),
    Item("Starship Return To Base", 29),
};

}  // namespace

// The span covers a static array and stays valid while the program runs; its length follows the
// array, so a new entry needs no count changed.
std::span<const MenuEntry> PopTypeMenu() { return kPopType; }
std::span<const MenuEntry> PopAssMenu() { return kPopAss; }

}  // namespace orlu::vocabulary
