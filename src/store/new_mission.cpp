// The built-in contents of new flight groups, new messages and new missions.
#include <array>
#include <string>

#include "store/mission_store.h"

namespace orlu::store {

namespace {

// Supplies the starting contents for new groups, messages and question texts, as shared constants
// that are built on first use and as raw group bytes. The record built here sets only what differs
// from TGroupRecord's defaults; every other field stays zero, false or empty.
TGroupRecord MakeNewGroupRecord() {
  TGroupRecord g;
  g.Name = "New Group";
  g.SpecialCraft = 1;
  g.CraftType = 5;  // TIE Fighter
  g.CraftCount = 1;
  g.Iff = 1;         // Imperial
  g.PilotSkill = 3;  // Ace
  g.ArriveByHyperspace = true;
  g.DepartByHyperspace = true;
  g.Orders[0] = TGroupOrder{.Order = 3, .Speed = 5, .Wait = 1};  // Fly In Formation
  g.Orders[1] = TGroupOrder{.Order = 3, .Speed = 7, .Wait = 1};
  g.Orders[2] = TGroupOrder{.Order = 1, .Speed = 10, .Wait = 1};      // Return To Base
  g.PrimaryCondition = g.SecondaryCondition = g.BonusCondition = 10;  // Indifferent
  g.Waypoints[0].Enabled = true;                                      // start position 1
  g.Waypoints[4].Enabled = true;                                      // waypoint 1
  return g;
}

// Puts the control bytes in front of the text, so {4, 1} makes a string whose first two characters
// are the bytes 4 and 1.
std::string Control(std::initializer_list<char> bytes, const char* text) { return std::string(bytes) + text; }

}  // namespace

const TGroupRecord& NewGroupRecord() {
  static const TGroupRecord record = MakeNewGroupRecord();
  return record;
}

// TGroupRecord has no field for the kAlwaysOne byte of an order and WriteGroup does not write it,
// so a new group gets it only from these base bytes.
GroupBytes NewGroupBytes() {
  GroupBytes bytes{};
  for (int k = 0; k < 3; ++k)
    bytes[layout::group::kOrders + layout::group::kOrderStride * k + layout::order::kAlwaysOne] = 1;
  return bytes;
}

const TMessageRecord& NewMessageRecord() {
  static const TMessageRecord record{};
  return record;
}

const std::array<std::string, layout::kQuestionCount>& DefaultQuestionTexts() {
  // Bytes 1, 2, 4 and 5 are the control bytes the question editor shows as "]", "[", "#" and "%".
  static const std::array<std::string, layout::kQuestionCount> texts = [] {
    // Each question kind has five slots, so slot = kind * 5 + position: 5 is the first secret
    // briefing question, 10 and 15 the first of the two debriefings. Slots not set here stay
    // empty.
    std::array<std::string, layout::kQuestionCount> t{};
    t[0] = "What are the objectives of this mission?";
    t[1] = "What craft will I be flying?";
    t[2] = "What opposition will there be?";
    t[5] = "How may I serve the emperor?";
    t[10] = Control({4, 1}, "What did we accomplish?");
    t[11] = Control({5, 1}, "Are there any special instructions?");
    t[15] = Control({4, 2}, "What did I accomplish?");
    t[16] = Control({5, 2}, "Are there any special instructions?");
    return t;
  }();
  return texts;
}

}  // namespace orlu::store
