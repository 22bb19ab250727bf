// The built-in code-to-text tables of the mission vocabulary and the code lookups on them.
// Long names double as menu captions (a literal '&' is stored doubled); short names are plain text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orlu::vocabulary {

struct TVocabularyRow {
  std::string_view LongName;   // up to 32 characters
  std::string_view ShortName;  // up to 8; only CraftTypeTable fills it
  uint8_t Code;
};

// Rows in popup order. Codes are unique but neither dense nor sorted, so lookups search the rows.
using TVocabularyTable = std::span<const TVocabularyRow>;

extern const std::array<TVocabularyRow, 76> CraftTypeTable;
extern const std::array<TVocabularyRow, 8> WarheadTable;
extern const std::array<TVocabularyRow, 5> PilotSkillTable;
extern const std::array<TVocabularyRow, 4> MarkingTable;
extern const std::array<TVocabularyRow, 6> DifficultyTable;
extern const std::array<TVocabularyRow, 7> StatusTable;
extern const std::array<TVocabularyRow, 3> BeamTable;
extern const std::array<TVocabularyRow, 19> FormationTable;
extern const std::array<TVocabularyRow, 12> GoalConditionTable;
extern const std::array<TVocabularyRow, 5> GoalAmountTable;
extern const std::array<TVocabularyRow, 19> TriggerConditionTable;
extern const std::array<TVocabularyRow, 9> TriggerAmountTable;
extern const std::array<TVocabularyRow, 10> TargetTypeTable;
extern const std::array<TVocabularyRow, 7> ShipClassTable;
extern const std::array<TVocabularyRow, 3> ObjectClassTable;
extern const std::array<TVocabularyRow, 30> OrderTable;
extern const std::array<TVocabularyRow, 24> BriefingCommandTable;

inline constexpr size_t kMaxIffNameLength = 32;

// The IFF table, whose rows with codes 2, 3 and 4 carry the mission's faction names.
class Vocabulary {
 public:
  Vocabulary();  // "Blue", "Purple", "Imperial 2" for codes 2, 3, 4
  Vocabulary(const Vocabulary& other);
  Vocabulary& operator=(const Vocabulary& other);
  ~Vocabulary() = default;

  // Eight rows; valid until the next rename or assignment of this object.
  [[nodiscard]] TVocabularyTable IffTable() const { return m_iffRows; }

  // Renames the row with code 2, 3 or 4, cutting the name to 32 characters; other codes are ignored.
  void SetIffName(uint8_t code, std::string name);
  // After a load: each of the three rows takes its faction name; an empty name or exactly "1"
  // gets the colour word "Blue", "Purple" or "Red" appended.
  void ApplyFactionNames(const std::array<std::string, 3>& factionNames);
  // A new mission: "Blue", "Purple", "Red".
  void SetNewMissionNames();

 private:
  void BindRows();  // points the renamed rows at m_factionNames again

  std::array<std::string, 3> m_factionNames;  // codes 2, 3, 4
  std::array<TVocabularyRow, 8> m_iffRows;
};

// Two upper-case hexadecimal digits ("0C", "FF").
[[nodiscard]] std::string HexByte(uint8_t value);

// The 0-based position of the row carrying `code`, if any.
[[nodiscard]] std::optional<size_t> RowOf(TVocabularyTable table, uint8_t code);

// The long (short) name of the row carrying `code`, or "($" + HexByte(code) + ")" when no row
// carries it or its name is empty. Pass table.first(n) to search only the first n rows.
[[nodiscard]] std::string CodeName(TVocabularyTable table, uint8_t code);
[[nodiscard]] std::string CodeShortName(TVocabularyTable table, uint8_t code);

}  // namespace orlu::vocabulary
