// The fields of each fixed record of a mission file, one line each: where a field lies in its
// record, how its bytes read, the decoded field it fills and its JSON key. The reader, the writer's
// compare-and-write and the JSON visitor all walk these tables, so a new field of a record is its
// member in mission_types.h and one line here.
//
// A table is walked in its order. The writer compares and writes in that order, so a text whose
// zero byte lands on the field after it comes before that field (CheckTable enforces it); the JSON
// keys come out in that order too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "store/layout.h"
#include "store/mission_types.h"

namespace orlu::store::fields {

// The decoded field of a record: member pointers and array indexes applied in turn.
template <auto... Steps>
struct At {
  template <class R>
  static constexpr auto& Of(R& record) {
    return Apply<Steps...>(record);
  }

 private:
  template <class R>
  static constexpr R& Apply(R& record) {
    return record;
  }
  template <auto Step, auto... Rest, class R>
  static constexpr auto& Apply(R& record) {
    if constexpr (std::is_member_object_pointer_v<decltype(Step)>) {
      return Apply<Rest...>(record.*Step);
    } else {
      return Apply<Rest...>(record[Step]);
    }
  }
};

// A byte as it stands.
template <class A>
struct ByteField {
  const char* key;
  int offset;
  using Access = A;
  [[nodiscard]] constexpr int Width() const { return 1; }
};
// A byte read as true when it is `trueByte`, written as trueByte or the other of 0 and 1.
template <class A>
struct FlagField {
  const char* key;
  int offset;
  uint8_t trueByte;
  using Access = A;
  [[nodiscard]] constexpr int Width() const { return 1; }
};
// A little-endian signed word.
template <class A>
struct WordField {
  const char* key;
  int offset;
  using Access = A;
  [[nodiscard]] constexpr int Width() const { return 2; }
};
// A word read as true when it is 1, written as 1 or 0.
template <class A>
struct EnabledField {
  const char* key;
  int offset;
  using Access = A;
  [[nodiscard]] constexpr int Width() const { return 2; }
};
// A text up to its first zero byte, cut to `capacity`. One that fills its field reads on past it
// to a zero byte, and is written with its zero byte on the byte after the field.
template <class A>
struct TextField {
  const char* key;
  int offset;
  int capacity;
  using Access = A;
  [[nodiscard]] constexpr int Width() const { return capacity; }
};
// A text of its own `width` bytes only, never read on into the next field; typed up to `limit`
// characters (the store checks that limit against the stored text).
template <class A>
struct OwnTextField {
  const char* key;
  int offset;
  int width;
  int limit;
  using Access = A;
  [[nodiscard]] constexpr int Width() const { return width; }
};
// An array of sub-records: element i at `offset + stride * i`, its fields laid out by `fields`.
template <class A, class Fields>
struct EachField {
  const char* key;
  int offset;
  int stride;
  Fields fields;
  using Access = A;
};

template <auto... S>
constexpr ByteField<At<S...>> Byte(const char* key, int offset) {
  return {key, offset};
}
template <auto... S>
constexpr FlagField<At<S...>> Flag(const char* key, int offset, uint8_t trueByte) {
  return {key, offset, trueByte};
}
template <auto... S>
constexpr WordField<At<S...>> Word(const char* key, int offset) {
  return {key, offset};
}
template <auto... S>
constexpr EnabledField<At<S...>> Enabled(const char* key, int offset) {
  return {key, offset};
}
template <auto... S>
constexpr TextField<At<S...>> Text(const char* key, int offset, int capacity) {
  return {key, offset, capacity};
}
template <auto... S>
constexpr OwnTextField<At<S...>> OwnText(const char* key, int offset, int width, int limit) {
  return {key, offset, width, limit};
}
template <auto... S, class Fields>
constexpr EachField<At<S...>, Fields> Each(const char* key, int offset, int stride, Fields fields) {
  return {key, offset, stride, fields};
}

// Calls `visit` with every field of `table`, in order.
template <class Table, class F>
constexpr void ForEach(const Table& table, F&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, table);
}

// The indexes of a table's fields, for walks that expand them in place: the reader and the writer
// keep their section and record in registers that way, where a visiting closure would be reloaded
// after every byte stored.
template <class Table>
using Indexes = std::make_index_sequence<std::tuple_size_v<Table>>;

// ---------------------------------------------------------------------------------------------
// The tables.

inline constexpr auto kTriggerFields = std::tuple{
    Byte<&TTrigger::Condition>("Condition", 0),
    Byte<&TTrigger::TargetType>("TargetType", 1),
    Byte<&TTrigger::Target>("Target", 2),
    Byte<&TTrigger::Amount>("Amount", 3),
};

// One of a group's three orders, from its start.
inline constexpr auto kOrderFields = std::tuple{
    Byte<&TGroupOrder::Order>("Order", 0),
    Byte<&TGroupOrder::Speed>("Speed", 1),
    Byte<&TGroupOrder::Wait>("Wait", 2),
    Byte<&TGroupOrder::Repeat>("Repeat", 3),
    Byte<&TGroupOrder::Target1Type>("Target1Type", 12),
    Byte<&TGroupOrder::Target1>("Target1", 13),
    Byte<&TGroupOrder::Target2Type>("Target2Type", 14),
    Byte<&TGroupOrder::Target2>("Target2", 15),
};

// One of a group's waypoints, from its X word: the file keeps the fifteen X words together, then
// the Y words, the Z words and the enabled words.
inline constexpr int kWaypointColumn = 2 * layout::group::kWaypointCount;
inline constexpr auto kWaypointFields = std::tuple{
    Word<&TWaypoint::X>("X", 0),
    Word<&TWaypoint::Y>("Y", kWaypointColumn),
    Word<&TWaypoint::Z>("Z", 2 * kWaypointColumn),
    Enabled<&TWaypoint::Enabled>("Enabled", 3 * kWaypointColumn),
};

// A flight group's 292-byte record. Its triggers are listed byte by byte, attribute by attribute,
// as the JSON keys have always come.
using G = TGroupRecord;
inline constexpr auto kGroupFields = std::tuple{
    Text<&G::Name>("Name", 0, layout::kNameCapacity),
    Text<&G::Cargo>("Cargo", 24, layout::kCargoCapacity),
    Text<&G::SpecialCargo>("SpecialCargo", 36, layout::kCargoCapacity),
    Byte<&G::SpecialCraft>("SpecialCraft", 48),
    Flag<&G::RandomSpecial>("RandomSpecial", 49, 1),
    Byte<&G::CraftType>("CraftType", 50),
    Byte<&G::CraftCount>("CraftCount", 51),
    Byte<&G::Status>("Status", 52),
    Byte<&G::Warhead>("Warhead", 53),
    Byte<&G::Beam>("Beam", 54),
    Byte<&G::Iff>("Iff", 55),
    Byte<&G::PilotSkill>("PilotSkill", 56),
    Byte<&G::Markings>("Markings", 57),
    Flag<&G::RespondsToOrders>("RespondsToOrders", 58, 1),
    Byte<&G::Formation>("Formation", 60),
    Byte<&G::Supergroup>("Supergroup", 62),
    Byte<&G::Waves>("Waves", 64),
    Byte<&G::PlayerCraft>("PlayerCraft", 66),
    Byte<&G::ArrivalDifficulty>("ArrivalDifficulty", 73),
    Byte<&G::ArrivalMinutes>("ArrivalMinutes", 84),
    Byte<&G::ArrivalSeconds>("ArrivalSeconds", 85),
    Byte<&G::ArrivalTrigger1, &TTrigger::Condition>("ArrivalCondition1", 74),
    Byte<&G::ArrivalTrigger2, &TTrigger::Condition>("ArrivalCondition2", 78),
    Byte<&G::DepartureTrigger, &TTrigger::Condition>("DepartureCondition", 86),
    Byte<&G::ArrivalTrigger1, &TTrigger::Amount>("ArrivalAmount1", 77),
    Byte<&G::ArrivalTrigger2, &TTrigger::Amount>("ArrivalAmount2", 81),
    Byte<&G::DepartureTrigger, &TTrigger::Amount>("DepartureAmount", 89),
    Byte<&G::ArrivalTrigger1, &TTrigger::Target>("ArrivalTarget1", 76),
    Byte<&G::ArrivalTrigger2, &TTrigger::Target>("ArrivalTarget2", 80),
    Byte<&G::DepartureTrigger, &TTrigger::Target>("DepartureTarget", 88),
    Byte<&G::ArrivalTrigger1, &TTrigger::TargetType>("ArrivalTargetType1", 75),
    Byte<&G::ArrivalTrigger2, &TTrigger::TargetType>("ArrivalTargetType2", 79),
    Byte<&G::DepartureTrigger, &TTrigger::TargetType>("DepartureTargetType", 87),
    Byte<&G::ArrivalMothership>("ArrivalMothership", 96),
    Byte<&G::DepartureMothership>("DepartureMothership", 98),
    Flag<&G::ArriveByHyperspace>("ArriveByHyperspace", 97, 0),
    Flag<&G::DepartByHyperspace>("DepartByHyperspace", 99, 0),
    Each<&G::Orders>("Orders", layout::group::kOrders, layout::group::kOrderStride, kOrderFields),
    Byte<&G::PrimaryCondition>("PrimaryCondition", 158),
    Byte<&G::PrimaryAmount>("PrimaryAmount", 159),
    Byte<&G::SecondaryCondition>("SecondaryCondition", 160),
    Byte<&G::SecondaryAmount>("SecondaryAmount", 161),
    Byte<&G::BonusCondition>("BonusCondition", 164),
    Byte<&G::BonusAmount>("BonusAmount", 165),
    Each<&G::Waypoints>("Waypoints", 168, 2, kWaypointFields),
};

// An in-flight message's 90-byte record. Its triggers carry their number in their keys.
using M = TMessageRecord;
inline constexpr auto kMessageFields = std::tuple{
    OwnText<&M::Text>("Text", 0, layout::kMessageCapacity, layout::kMessageTextLimit),
    Byte<&M::Triggers, 0, &TTrigger::Condition>("Condition1", 64),
    Byte<&M::Triggers, 0, &TTrigger::TargetType>("TargetType1", 65),
    Byte<&M::Triggers, 0, &TTrigger::Target>("Target1", 66),
    Byte<&M::Triggers, 0, &TTrigger::Amount>("Amount1", 67),
    Byte<&M::Triggers, 1, &TTrigger::Condition>("Condition2", 68),
    Byte<&M::Triggers, 1, &TTrigger::TargetType>("TargetType2", 69),
    Byte<&M::Triggers, 1, &TTrigger::Target>("Target2", 70),
    Byte<&M::Triggers, 1, &TTrigger::Amount>("Amount2", 71),
};

// One global goal set of the decoded tables (T is MissionTables, const or not), as a record.
template <class T>
struct GoalSet {
  std::array<TTrigger, 2>& Triggers;
  bool& And;
};
template <class T>
struct GoalSet<const T> {
  const std::array<TTrigger, 2>& Triggers;
  const bool& And;
};
template <class T>
GoalSet<T> GoalSetOf(T& tables, size_t k) {
  return {tables.GlobalGoalTriggers[k], tables.GlobalGoalAnd[k]};
}
// Member pointers cannot name references, so the goal set's fields are reached by these.
struct GoalTriggers {
  static constexpr auto& Of(const auto& set) { return set.Triggers; }
};
struct GoalAnd {
  static constexpr auto& Of(const auto& set) { return set.And; }
};

// A global goal set's 28-byte record.
inline constexpr auto kGoalSetFields = std::tuple{
    FlagField<GoalAnd>{"And", 25, 0},
    EachField<GoalTriggers, decltype(kTriggerFields)>{"Triggers", 0, layout::trigger::kSize, kTriggerFields},
};

// The 458-byte header, walked over MissionTables (the counts are read and checked apart, first).
// The secret-order word at byte 10 follows the question texts; the writer sets it with them.
inline constexpr auto kHeaderFields = std::tuple{
    Each<&MissionTables::CompletionTexts>("CompletionTexts", layout::header::kCompletionTexts,
                                          layout::header::kCompletionStride,
                                          std::tuple{Text<>("", 0, layout::kCompletionCapacity)}),
    Each<&MissionTables::FactionNames>("FactionNames", layout::header::kFactionNames, layout::header::kFactionStride,
                                       std::tuple{Text<>("", 0, layout::kFactionCapacity)}),
};

// ---------------------------------------------------------------------------------------------
// Facts of a table, checked where it is declared.

template <class T>
struct ElementCount;
template <class E, size_t N>
struct ElementCount<std::array<E, N>> : std::integral_constant<size_t, N> {};

template <class A, class R>
using FieldType = std::remove_cvref_t<decltype(A::Of(std::declval<R&>()))>;

// Calls `visit(field, offset)` with every field of a record of type R that is not an array of
// sub-records, and the field's offset from `base`, the sub-records' fields included.
template <class R, class Table, class F>
constexpr void ForEachLeaf(const Table& table, int base, F&& visit) {
  ForEach(table, [&](const auto& f) {
    if constexpr (requires { f.fields; }) {
      using Array = FieldType<typename std::remove_cvref_t<decltype(f)>::Access, R>;
      for (int i = 0; i < static_cast<int>(ElementCount<Array>::value); ++i)
        ForEachLeaf<typename Array::value_type>(f.fields, base + f.offset + f.stride * i, visit);
    } else {
      visit(f, base + f.offset);
    }
  });
}

// The bytes a record's fields take from its start: the extent a reader checks once.
template <class R, class Table>
constexpr int Extent(const Table& table) {
  int end = 0;
  ForEachLeaf<R>(table, 0, [&](const auto& f, int at) { end = at + f.Width() > end ? at + f.Width() : end; });
  return end;
}

// Whether the fields of a record of `size` bytes lie inside it, no byte in two of them, and
// each text comes before the field its zero byte lands on when it fills its own.
template <class R, int size, class Table>
constexpr bool CheckTable(const Table& table) {
  std::array<int, size + 1> owner{};  // 1 + the index of the field holding each byte, 0 for none
  int index = 0;
  bool good = true;
  ForEachLeaf<R>(table, 0, [&](const auto& f, int at) {
    ++index;
    if (at < 0 || at + f.Width() > size) {
      good = false;
      return;
    }
    for (int b = at; b < at + f.Width(); ++b) {
      if (owner[static_cast<size_t>(b)] != 0) good = false;
      owner[static_cast<size_t>(b)] = index;
    }
  });
  index = 0;
  ForEachLeaf<R>(table, 0, [&](const auto& f, int at) {
    ++index;
    if constexpr (requires { f.capacity; }) {
      const int next = owner[static_cast<size_t>(at + f.capacity)];
      if (next != 0 && next < index) good = false;
    }
  });
  return good;
}

// Whether the zero byte of every text that fills its field lands on a field that comes later in
// `table`, inside a record of `size` bytes (the writer's whole-record comparison relies on it).
template <class R, int size, class Table>
constexpr bool TextZerosLandOnLaterFields(const Table& table) {
  std::array<int, size + 1> owner{};  // 1 + the index of the field holding each byte, 0 for none
  int index = 0;
  ForEachLeaf<R>(table, 0, [&](const auto& f, int at) {
    ++index;
    for (int b = at; b < at + f.Width() && b <= size; ++b) owner[static_cast<size_t>(b)] = index;
  });
  bool later = true;
  index = 0;
  ForEachLeaf<R>(table, 0, [&](const auto& f, int at) {
    ++index;
    if constexpr (requires { f.capacity; }) {
      later = later && at + f.capacity < size && owner[static_cast<size_t>(at + f.capacity)] > index;
    }
  });
  return later;
}

// The offset of the field reached by A in `table` (not inside an array of sub-records), or -1.
template <class A, class Table>
constexpr int OffsetOf(const Table& table) {
  int offset = -1;
  ForEach(table, [&](const auto& f) {
    if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(f)>::Access, A>) offset = f.offset;
  });
  return offset;
}

static_assert(CheckTable<TGroupRecord, layout::group::kSize>(kGroupFields));
static_assert(CheckTable<TMessageRecord, layout::message::kSize>(kMessageFields));
static_assert(CheckTable<GoalSet<MissionTables>, layout::goalset::kSize>(kGoalSetFields));
static_assert(CheckTable<MissionTables, layout::header::kSize>(kHeaderFields));
// The tables the writer compares whole.
template <class R, class Table>
inline constexpr bool ZerosLandOnLaterFields = false;
template <>
inline constexpr bool ZerosLandOnLaterFields<TGroupRecord, std::remove_cv_t<decltype(kGroupFields)>> =
    TextZerosLandOnLaterFields<TGroupRecord, layout::group::kSize>(kGroupFields);
template <>
inline constexpr bool ZerosLandOnLaterFields<TMessageRecord, std::remove_cv_t<decltype(kMessageFields)>> =
    TextZerosLandOnLaterFields<TMessageRecord, layout::message::kSize>(kMessageFields);

}  // namespace orlu::store::fields
