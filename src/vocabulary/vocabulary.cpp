// The constant vocabulary tables, the renameable IFF table and the code lookups.
#include "vocabulary/vocabulary.h"

#include <algorithm>

namespace orlu::vocabulary {

// Keeps the tables that turn stored byte codes into names, the lookups over them, and the IFF
// names, some of which a mission can replace. Lookups go through RowOf, which scans for a code, so
// rows may stand in any order and codes may have gaps; a code without a name is shown as hex in
// brackets. A Vocabulary owns the strings for its renameable IFF rows, and those rows only view
// them. Any change to the strings therefore has to be followed by BindRows before the rows are
// read.
const std::array<TVocabularyRow, 76> CraftTypeTable = {{
    {"X-Wing", "X-W", 1},
    {"Y-Wing", "Y-W", 2},
    {"A-Wing", "A-W", 3},
    {"B-Wing", "B-W", 4},
    {"T-Wing", "T-W", 13},
    {"Z-95 Headhunter", "Z-95", 14},
    {"R-41 Starchaser", "R-41", 15},
    {"TIE Fighter", "T/F", 5},
    {"TIE Interceptor", "T/I", 6},
    {"TIE Bomber", "T/B", 7},
    {"TIE Advanced", "T/A", 8},
    {"TIE Defender", "T/D", 9},
    {"Assault Gunboat", "GUN", 16},
    {"Missile Boat", "MIS", 12},
    {"Tyderian Shuttle", "SHU", 17},
    {"Escort Shuttle", "E/S", 18},
    {"Space Patrol Craft", "SPC", 19},
    {"Scout Craft", "SCT", 20},
    {"Transport", "TRN", 21},
    {"Assault Transport", "ATR", 22},
    {"Escort Transport", "ETR", 23},
    {"Tug", "TUG", 24},
    {"Combat Utility Vehicle", "CUV", 25},
    {"Container A", "CN/A", 26},
    {"Container B", "CN/B", 27},
    {"Container C", "CN/C", 28},
    {"Container D", "CN/D", 29},
    {"Container E", "CN/E", 55},
    {"Container F", "CN/F", 56},
    {"Container G", "CD/G", 57},
    {"Container H", "CN/H", 58},
    {"Container I", "CN/I", 59},
    {"Heavy lifter", "HLF", 30},
    {"Freighter", "FRT", 32},
    {"Cargo Ferry", "CARG", 33},
    {"Modular Conveyor", "CNVYR", 34},
    {"Container Transport", "CTRNS", 35},
    {"Muurian Transport", "MUTR", 37},
    {"Corellian Transport", "CORT", 38},
    {"Corellian Corvette", "CRV", 40},
    {"Modified Corvette", "M/CRV", 41},
    {"Nebulon B Frigate", "FRG", 42},
    {"Modified Frigate", "M/FRG", 43},
    {"C-3 passenger Liner", "LINER", 44},
    {"Carrack Cruiser", "CRKC", 45},
    {"Strike Cruiser", "STRKC", 46},
    {"Escort Carrier", "ESC", 47},
    {"Dreadnought", "DREAD", 48},
    {"Calamari Cruiser", "CRS", 49},
    {"Light Calamari", "CRL", 50},
    {"Interdictor Cruiser", "INT", 51},
    {"Victory Star Destroyer", "VSD", 52},
    {"Imperial Star Destroyer", "ISD", 53},
    {"Platform XQ1", "PLT/1", 60},
    {"Platform XQ2", "PLT/2", 61},
    {"Platform XQ3", "PLT/3", 62},
    {"Platform XQ4", "PLT/4", 63},
    {"Platform XQ5", "PLT/5", 64},
    {"Platform XQ6", "PLT/6", 65},
    {"R&&D Facility", "R&D FC", 66},
    {"Warhead Launcher", "W LNCHR", 68},
    {"Laser Battery", "LAS BAT", 67},
    {"Factory XG-17", "FAC/1", 69},
    {"Satellite 1", "SAT", 70},
    {"Satellite 2", "SAT", 71},
    {"Mine A", "MINE", 74},
    {"Mine B", "MINE", 75},
    {"Mine C", "MINE", 76},
    {"Mine D", "MINE", 77},
    {"Probe 1", "PROBE", 80},
    {"Probe 2", "PROBE", 81},
    {"Nav Buoy 1", "BUOY", 83},
    {"Nav Buoy 2", "BUOY", 84},
    {"Asteroid", "A", 86},
    {"Planet", "P", 87},
    {"Unknown", "???", 255},
}};

// Row and code differ here: "Heavy Space Bombs" stands in row 6 but has code 1. A list built from
// the table must store the row's Code, not its position. The array size has to keep step with the
// rows: one row too many does not compile, and one too few leaves a default row at the end that
// RowOf scans like the others.
const std::array<TVocabularyRow, 8> WarheadTable = {{
    {"none", "", 0},
    {"Concussion Missiles", "", 3},
    {"Proton Torpedoes", "", 4},
    {"Advanced Missiles", "", 5},
    {"Advanced Torpedoes", "", 6},
    {"Heavy Rockets", "", 2},
    {"Heavy Space Bombs", "", 1},
    {"Mag Pulse", "", 7},
}};

const std::array<TVocabularyRow, 5> PilotSkillTable = {{
    {"Novice", "", 0},
    {"Officer", "", 1},
    {"Veteran", "", 2},
    {"Ace", "", 3},
    {"Top Ace", "", 4},
}};

const std::array<TVocabularyRow, 4> MarkingTable = {{
    {"Red", "", 0},
    {"Gold", "", 1},
    {"Blue", "", 2},
    {"Black", "", 3},
}};

const std::array<TVocabularyRow, 6> DifficultyTable = {{
    {"All", "", 0},
    {"Easy only", "", 1},
    {"Medium only", "", 2},
    {"Hard only", "", 3},
    {"Medium and Hard", "", 4},
    {"Easy and Medium", "", 5},
}};

// The codes jump from 4 to 7, so a stored 5 has no row and CodeName gives "($05)".
const std::array<TVocabularyRow, 7> StatusTable = {{
    {"Normal", "", 0},
    {"Double Load Of Warheads", "", 1},
    {"Half Load Of Warheads", "", 2},
    {"No Shields", "", 3},
    {"Half Shields", "", 4},
    {"Shields Down", "", 7},
    {"Shields for Unshielded", "", 8},
}};

const std::array<TVocabularyRow, 3> BeamTable = {{
    {"No Beam", "", 0},
    {"Tractor Beam", "", 1},
    {"Jammer Beam", "", 2},
}};

const std::array<TVocabularyRow, 19> FormationTable = {{
    {"Vic", "", 0},
    {"Finger", "", 1},
    {"Vertical Ladder", "", 2},
    {"Line Abreast", "", 3},
    {"Horizontal Ladder Right1", "", 4},
    {"Horizontal Ladder Left", "", 5},
    {"Double Astern", "", 6},
    {"Diamond", "", 7},
    {"Stack", "", 8},
    {"Spread", "", 9},
    {"Inverted Vic", "", 10},
    {"Vertical Vic", "", 11},
    {"Inverted Vertical Vic", "", 12},
    {"Wide Spread 1", "", 13},
    {"Wide Spread 2", "", 14},
    {"Wide Line 1", "", 15},
    {"Wide Line 2", "", 16},
    {"Wide Line 3", "", 17},
    {"Wide Line 4", "", 18},
}};

// There is no code 11, so "Completed Mission" has code 12 in row 11. Codes 0 and 10 are the two
// that IsPlainCondition shows in normal weight.
const std::array<TVocabularyRow, 12> GoalConditionTable = {{
    {"Nothing", "", 0},
    {"Arrived", "", 1},
    {"Destroyed", "", 2},
    {"Attacked", "", 3},
    {"Captured", "", 4},
    {"Inspected", "", 5},
    {"Boarded", "", 6},
    {"Finished Docking", "", 7},
    {"Disabled", "", 8},
    {"Survived", "", 9},
    {"Indifferent", "", 10},
    {"Completed Mission", "", 12},
}};

// These codes are not those of TriggerAmountTable, though the captions overlap: "50%" is 1 here
// and 2 there, and "At least one" is 2 here and 4 there. Looking up a goal's amount in the other
// table gives a wrong but believable name.
const std::array<TVocabularyRow, 5> GoalAmountTable = {{
    {"100%", "", 0},
    {"50%", "", 1},
    {"At least one", "", 2},
    {"All but one", "", 3},
    {"Special", "", 4},
}};

// The codes of GoalConditionTable keep their meaning here, and further ones follow. The later rows
// are not sorted: 21 stands before 19 and 20, so a binary search by code would fail.
const std::array<TVocabularyRow, 19> TriggerConditionTable = {{
    {"Nothing", "", 0},          {"Arrived", "", 1},
    {"Destroyed", "", 2},        {"Attacked", "", 3},
    {"Captured", "", 4},         {"Inspected", "", 5},
    {"Boarded", "", 6},          {"Finished Docking", "", 7},
    {"Disabled", "", 8},         {"Survived", "", 9},
    {"Indifferent", "", 10},     {"Completed Mission", "", 12},
    {"Mission Failed", "", 14},  {"Something Completed 17", "", 17},
    {"Shields Down", "", 21},    {"Dropped off", "", 19},
    {"Reinforced", "", 20},      {"Hull Damage", "", 22},
    {"Out Of Warheads", "", 23},
}};

const std::array<TVocabularyRow, 9> TriggerAmountTable = {{
    {"100%", "", 0},
    {"75%", "", 1},
    {"50%", "", 2},
    {"25%", "", 3},
    {"At least one", "", 4},
    {"All but one", "", 5},
    {"Special", "", 6},
    {"All but you", "", 7},
    {"You", "", 9},
}};

// The type decides how the value beside it is read. For "Ship Type" the stored value is one below
// the craft code, so ShownTarget turns a stored 4 into 5, the TIE Fighter.
const std::array<TVocabularyRow, 10> TargetTypeTable = {{
    {"none", "", 0},
    {"Flight Group", "", 1},
    {"Ship Type", "", 2},
    {"Ship Class", "", 3},
    {"Object Class", "", 4},
    {"Faction", "", 5},
    {"Assignment", "", 6},
    {"Special", "", 7},
    {"Flight Groups", "", 8},
    {"Pilots", "", 9},
}};

const std::array<TVocabularyRow, 7> ShipClassTable = {{
    {"Starfighters", "", 0},
    {"Transport Craft", "", 1},
    {"Freighter Craft", "", 2},
    {"Starships", "", 3},
    {"Utility Craft", "", 4},
    {"Platforms", "", 5},
    {"Mines", "", 6},
}};

const std::array<TVocabularyRow, 3> ObjectClassTable = {{
    {"Space Craft", "", 0},
    {"Weapons", "", 1},
    {"Satellites", "", 2},
}};

// Codes 27, 28 and 30 have no row, so from row 27 on the row and the code part: row 27 holds code
// 29. The `Popass` menu offers the same codes under partly different captions, so an order added
// here needs an item there as well.
const std::array<TVocabularyRow, 30> OrderTable = {{
    {"Hold Steady", "", 0},
    {"Return To Base", "", 1},
    {"Follow Flight Plan", "", 2},
    {"Fly In Formation", "", 3},
    {"Rendez-Vous", "", 4},
    {"Disabled", "", 5},
    {"Await Boarding", "", 6},
    {"Attack Target", "", 7},
    {"Attack Escorts", "", 8},
    {"Attack In Response", "", 9},
    {"Fly Escort", "", 10},
    {"Attack And Disable", "", 11},
    {"Board And Deliver Cargo", "", 12},
    {"Board And Seize Cargo", "", 13},
    {"Board And Exchange Cargo", "", 14},
    {"Board And Capture Craft", "", 15},
    {"Board And Destroy Cargo", "", 16},
    {"Board And Pick-up Cargo", "", 17},
    {"Drop Off Craft", "", 18},
    {"Fighter Wait", "", 19},
    {"Starship: Wait", "", 20},
    {"Starship: Defensive Patrol", "", 21},
    {"Starship: Await Return Of Craft", "", 22},
    {"Starship: Await Launch Of Craft", "", 23},
    {"Starship: Await Boarding Craft", "", 24},
    {"Starship: Await Boarding Appear", "", 25},
    {"Starship: Offensive Patrol", "", 26},
    {"Starship: Return to base", "", 29},
    {"Just Board ($1f)", "", 31},
    {"Board and Repair", "", 32},
}};

// Codes 1 and 2 have no row. The numbered commands run without gaps: highlight n has code 8 + n
// and tag n has code 17 + n, so "Highlight 3" is 11 and "Tag 8" is 25.
const std::array<TVocabularyRow, 24> BriefingCommandTable = {{
    {"No command", "", 0},
    {"Clear Messages", "", 3},
    {"Display Title", "", 4},
    {"Display Message", "", 5},
    {"Scroll To", "", 6},
    {"Zoom To", "", 7},
    {"Clear All Highlights", "", 8},
    {"Highlight 1", "", 9},
    {"Highlight 2", "", 10},
    {"Highlight 3", "", 11},
    {"Highlight 4", "", 12},
    {"Highlight 5", "", 13},
    {"Highlight 6", "", 14},
    {"Highlight 7", "", 15},
    {"Highlight 8", "", 16},
    {"Clear All Tags", "", 17},
    {"Tag 1", "", 18},
    {"Tag 2", "", 19},
    {"Tag 3", "", 20},
    {"Tag 4", "", 21},
    {"Tag 5", "", 22},
    {"Tag 6", "", 23},
    {"Tag 7", "", 24},
    {"Tag 8", "", 25},
}};

namespace {

// The IFF rows as at program start; the rows with codes 2, 3 and 4 are renamed later.
constexpr std::array<TVocabularyRow, 8> kIffStartRows = {{
    {"Rebel", "", 0},
    {"Imperial", "", 1},
    {"Blue", "", 2},
    {"Purple", "", 3},
    {"Imperial 2", "", 4},
    {"Purple 2", "", 5},
    {"Blue 2", "", 6},
    {"Rebel 2", "", 7},
}};

// The position in this array is the slot that ties everything together: slot 0 is code 2, the word
// "Blue" and m_factionNames[0]. Reordering one of these arrays alone would give names to the wrong
// IFFs.
constexpr std::array<uint8_t, 3> kRenamedCodes = {2, 3, 4};
// Slot 2 is "Red", although the row with code 4 starts out as "Imperial 2".
constexpr std::array<std::string_view, 3> kColourWords = {"Blue", "Purple", "Red"};

// Gives the slot of a renameable code, 3 to slot 1 for example, and nothing for the IFFs whose
// names are fixed.
std::optional<size_t> RenamedSlot(uint8_t code) {
  const auto* found = std::find(kRenamedCodes.begin(), kRenamedCodes.end(), code);
  if (found == kRenamedCodes.end()) return std::nullopt;
  return static_cast<size_t>(found - kRenamedCodes.begin());
}

// Code 10 gives "($0A)", so an unknown value stays visible to the user instead of turning into an
// empty text.
std::string Fallback(uint8_t code) { return "($" + HexByte(code) + ")"; }

}  // namespace

// Copies the starting names into the owned strings before binding, since binding first would point
// the rows at empty strings. RowOf is dereferenced unchecked, which holds as long as each entry of
// kRenamedCodes has a row in kIffStartRows.
Vocabulary::Vocabulary() : m_iffRows(kIffStartRows) {
  for (size_t slot = 0; slot < kRenamedCodes.size(); ++slot) {
    m_factionNames[slot] = std::string(kIffStartRows[*RowOf(kIffStartRows, kRenamedCodes[slot])].LongName);
  }
  BindRows();
}

// The rows start from the constants and are bound to this object's own strings. Copying other's
// rows would leave views into other's strings, which dangle once other is destroyed and change
// when it is renamed.
Vocabulary::Vocabulary(const Vocabulary& other) : m_factionNames(other.m_factionNames), m_iffRows(kIffStartRows) {
  BindRows();
}

// Only the strings are copied, as the fixed rows are the same in each object. Assigning a string
// can move its buffer or change its length, so the views are renewed afterwards.
Vocabulary& Vocabulary::operator=(const Vocabulary& other) {
  if (this != &other) {
    m_factionNames = other.m_factionNames;
    BindRows();
  }
  return *this;
}

// Points the renameable rows at the current strings; the other rows go on viewing their literals.
// Running it again does no harm, so callers rebind all the slots even when one name changed.
void Vocabulary::BindRows() {
  for (TVocabularyRow& row : m_iffRows) {
    if (auto slot = RenamedSlot(row.Code)) row.LongName = m_factionNames[*slot];
  }
}

// A code with a fixed name is ignored without a sign to the caller. An empty name is accepted, and
// CodeName then shows the fallback, "($02)" for code 2.
void Vocabulary::SetIffName(uint8_t code, std::string name) {
  auto slot = RenamedSlot(code);
  if (!slot) return;
  // The limit counts bytes, and a longer name is cut rather than refused.
  if (name.size() > kMaxIffNameLength) name.resize(kMaxIffNameLength);
  m_factionNames[*slot] = std::move(name);
  // The row still holds the old pointer and length until this call.
  BindRows();
}

// Takes the names in slot order, for codes 2, 3 and 4. The colour word is appended, not
// substituted: {"", "1", "Pirates"} becomes "Blue", "1Purple" and "Pirates", provided the length
// limit leaves them whole.
void Vocabulary::ApplyFactionNames(const std::array<std::string, 3>& factionNames) {
  for (size_t slot = 0; slot < kRenamedCodes.size(); ++slot) {
    std::string name = factionNames[slot].substr(0, kMaxIffNameLength);
    // Missions that leave a faction unnamed, or name it "1", still need a telling IFF name.
    if (name.empty() || name == "1") name += kColourWords[slot];
    // Goes through SetIffName so that the limit also covers a name the colour word has lengthened.
    SetIffName(kRenamedCodes[slot], std::move(name));
  }
}

// Not a return to the names set by the constructor: code 4 becomes "Red" here, not "Imperial 2".
void Vocabulary::SetNewMissionNames() {
  for (size_t slot = 0; slot < kRenamedCodes.size(); ++slot) {
    SetIffName(kRenamedCodes[slot], std::string(kColourWords[slot]));
  }
}

// Always two upper-case digits, so 5 gives "05" and 77 gives "4D".
std::string HexByte(uint8_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  // The braces build a string from a list of two characters, high half first; a byte shifted right
  // by 4 is at most 15 and stays within kDigits.
  return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

// Returns the position of the first row with the code, not the code itself: 13 in CraftTypeTable
// gives row 4. Row 0 is a valid answer, so test whether there is a value, not whether it is zero.
std::optional<size_t> RowOf(TVocabularyTable table, uint8_t code) {
  for (size_t row = 0; row < table.size(); ++row) {
    if (table[row].Code == code) return row;
  }
  return std::nullopt;
}

// Returns a copy, so the text outlives a later renaming of an IFF. An empty name counts as a
// missing one. Names come back as stored: craft code 66 gives "R&&D Facility" with both
// ampersands.
std::string CodeName(TVocabularyTable table, uint8_t code) {
  auto row = RowOf(table, code);
  if (!row || table[*row].LongName.empty()) return Fallback(code);
  return std::string(table[*row].LongName);
}

// Of the tables here only CraftTypeTable fills in short names; with the others this always gives
// the fallback. Short names are not unique, 74 to 77 all give "MINE", so a code cannot be
// recovered from one.
std::string CodeShortName(TVocabularyTable table, uint8_t code) {
  auto row = RowOf(table, code);
  if (!row || table[*row].ShortName.empty()) return Fallback(code);
  return std::string(table[*row].ShortName);
}

}  // namespace orlu::vocabulary
