// Flight-group labels and target texts.
#include "vocabulary/naming.h"

#include <algorithm>
#include <cstdint>

namespace orlu::vocabulary {

// Turns stored mission numbers into display texts. TargetText chooses a table by target type and
// looks the value up; type 1 goes through this overload, which checks the index before the record
// overload composes the label.
std::string GroupLabel(const store::MissionTables& tables, int index) {
  // A count read from a damaged mission may pass the table's capacity; never read past it.
  const int groups = std::min<int>(tables.GroupCount, static_cast<int>(tables.GroupTable.size()));
  if (index < 0 || index >= groups) return std::string(kIndexOutOfRange);
  return GroupLabel(tables.GroupTable[static_cast<size_t>(index)], index);
}

std::string GroupLabel(const store::TGroupRecord& group, int index) {
  // Pads to two characters: group 3 with craft type 1 and name "Alpha" gives " 3 X-W Alpha".
  std::string label = index < 10 ? " " + std::to_string(index) : std::to_string(index);
  label += ' ';
  label += CodeShortName(CraftTypeTable, group.CraftType);
  label += ' ';
  label += group.Name;
  return label;
}

std::string TargetText(const Vocabulary& vocabulary, const store::MissionTables& tables, int targetType, int value) {
  // Keeps the low byte, so 256 is looked up as 0 and -1 as 255.
  const auto code = static_cast<uint8_t>(value);
  switch (targetType) {
    case 1:
      return GroupLabel(tables, code);
    case 2:
      return CodeName(CraftTypeTable, code);
    case 3:
      return CodeName(ShipClassTable, code);
    case 4:
      return CodeName(ObjectClassTable, code);
    case 5:
      return CodeName(vocabulary.IffTable(), code);
    case 6:
      return CodeName(OrderTable, code);
    case 7:
      return "$" + HexByte(code);
    case 8:
      return "Supergroup " + std::to_string(code);
    case 9:
      return CodeName(PilotSkillTable, code);
    default:
      return {};
  }
}

}  // namespace orlu::vocabulary
