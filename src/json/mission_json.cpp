// The decoded tables as JSON and back, through one list of keys, and the Latin-1 text mapping.
#include "json/mission_json.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "store/event_stream.h"
#include "store/file_io.h"
#include "store/layout.h"
#include "store/record_fields.h"

namespace orlu::json {

namespace {

namespace L = store::layout;
using store::MissionTables;

// The one list of keys. Both directions walk it, so the dump and what apply accepts cannot drift
// apart: V is JsonWriter (over const tables) or JsonReader (over scratch tables).

// The fixed records walk their field tables (store/record_fields.h), which give each field's key.
template <class V, class Table, class R>
void VisitFields(V& v, const Table& table, R& record);

template <class V, class A, class R>
void VisitField(V& v, const store::fields::ByteField<A>& f, R& record) {
  v.Byte(f.key, A::Of(record));
}
template <class V, class A, class R>
void VisitField(V& v, const store::fields::FlagField<A>& f, R& record) {
  v.Flag(f.key, A::Of(record));
}
template <class V, class A, class R>
void VisitField(V& v, const store::fields::WordField<A>& f, R& record) {
  v.Word(f.key, A::Of(record));
}
template <class V, class A, class R>
void VisitField(V& v, const store::fields::EnabledField<A>& f, R& record) {
  v.Flag(f.key, A::Of(record));
}
template <class V, class A, class R>
void VisitField(V& v, const store::fields::TextField<A>& f, R& record) {
  v.Text(f.key, f.capacity, A::Of(record));
}
template <class V, class A, class R>
void VisitField(V& v, const store::fields::OwnTextField<A>& f, R& record) {
  v.TypedText(f.key, A::Of(record));
}
template <class V, class A, class Table, class R>
void VisitField(V& v, const store::fields::EachField<A, Table>& f, R& record) {
  auto& elements = A::Of(record);
  v.Objects(f.key, elements.size(), [&](V& sub, size_t i) { VisitFields(sub, f.fields, elements[i]); });
}

template <class V, class Table, class R>
void VisitFields(V& v, const Table& table, R& record) {
  store::fields::ForEach(table, [&](const auto& f) { VisitField(v, f, record); });
}

template <class V, class G>
void VisitGroup(V& v, G& g) {
  VisitFields(v, store::fields::kGroupFields, g);
}

template <class V, class E>
void VisitEvent(V& v, E& e) {
  v.Command("Time", e.Time);
  v.Command("Code", e.Code);
  v.Params("Params", e.Code, e.Params);
}

template <class V, class T>
void VisitMission(V& v, T& t) {
  v.Count("GroupCount", t.GroupCount);
  v.Count("MessageCount", t.MessageCount);
  v.TypedTexts("FactionNames", t.FactionNames);
  v.TypedTexts("CompletionTexts", t.CompletionTexts);
  v.Table("Groups", t.GroupCount, L::kMaxGroups, [&](V& sub, size_t i) { VisitGroup(sub, t.GroupTable[i]); });
  v.Table("Messages", t.MessageCount, L::kMaxMessages,
          [&](V& sub, size_t i) { VisitFields(sub, store::fields::kMessageFields, t.MessageTable[i]); });
  v.Objects("GlobalGoals", t.GlobalGoalAnd.size(), [&](V& sub, size_t k) {
    auto set = store::fields::GoalSetOf(t, k);
    VisitFields(sub, store::fields::kGoalSetFields, set);
  });
  v.Texts("BriefingTags", L::kTagCapacity, t.BriefingTags);
  v.Count("TagCount", t.TagCount);
  v.Texts("BriefingStrings", L::kStringCapacity, t.BriefingStrings);
  v.Count("StringCount", t.StringCount);
  v.Texts("QuestionTexts", L::kQuestionCapacity, t.QuestionTexts);
  v.Counts("QuestionCount", t.QuestionCount);
  v.Length("RunningTime", t.RunningTime);
  v.Table("BriefingEvents", t.EventCount, L::briefing::kMaxEvents,
          [&](V& sub, size_t i) { VisitEvent(sub, t.BriefingEvents[i]); });
}

class JsonWriter {
 public:
  explicit JsonWriter(Json& object) : m_object(object) {}

  void Byte(const char* key, uint8_t value) { m_object[key] = value; }
  void Word(const char* key, int16_t value) { m_object[key] = value; }
  void Command(const char* key, uint16_t value) { m_object[key] = value; }
  void Length(const char* key, uint16_t value) { m_object[key] = value; }
  void Flag(const char* key, bool value) { m_object[key] = value; }
  void Text(const char* key, int /*capacity*/, const std::string& value) { m_object[key] = Latin1ToUtf8(value); }
  template <size_t N>
  void Texts(const char* key, int /*capacity*/, const std::array<std::string, N>& values) {
    Json array = Json::array();
    for (const auto& value : values) array.push_back(Latin1ToUtf8(value));
    m_object[key] = std::move(array);
  }
  void TypedText(const char* key, const std::string& value) { Text(key, 0, value); }
  template <size_t N>
  void TypedTexts(const char* key, const std::array<std::string, N>& values) {
    Texts(key, 0, values);
  }
  template <class N>
  void Count(const char* key, N value) {
    m_object[key] = static_cast<int>(value);
  }
  template <size_t N>
  void Counts(const char* key, const std::array<int16_t, N>& values) {
    m_object[key] = values;
  }
  void Params(const char* key, uint16_t code, const std::array<int16_t, 4>& params) {
    Json array = Json::array();
    for (int p = 0; p < briefing::ParameterCount(code); ++p) array.push_back(params[static_cast<size_t>(p)]);
    m_object[key] = std::move(array);
  }
  template <class F>
  void Objects(const char* key, size_t count, F&& visit) {
    Json array = Json::array();
    for (size_t i = 0; i < count; ++i) {
      Json element = Json::object();
      JsonWriter sub(element);
      visit(sub, i);
      array.push_back(std::move(element));
    }
    m_object[key] = std::move(array);
  }
  template <class N, class F>
  void Table(const char* key, N count, int /*capacity*/, F&& visit) {
    Objects(key, static_cast<size_t>(count), visit);
  }

 private:
  Json& m_object;
};

// Reads one object into scratch tables. The first fault (a missing key, a wrong type, a value out
// of its field's range) is kept with the place it was found ("Groups[2].Waves") and stops all
// further reading; Finish then also refuses keys that were not asked for.
class JsonReader {
 public:
  static constexpr int kUnlimited = -1;

  JsonReader(const Json& object, std::string path, std::optional<std::string>& fault)
      : m_object(object), m_path(std::move(path)), m_fault(fault) {
    if (!object.is_object()) Fail(m_path, "expected an object, not " + Describe(object));
  }

  // Whether the object was read without a fault and holds no other key.
  [[nodiscard]] bool Finish() {
    if (m_fault) return false;
    for (const auto& item : m_object.items()) {
      if (std::find(m_taken.begin(), m_taken.end(), item.key()) == m_taken.end()) {
        Fail(m_path, "unexpected key " + Json(item.key()).dump());
        return false;
      }
    }
    return true;
  }

  void Byte(const char* key, uint8_t& out) {
    if (const auto v = TakeInteger(key, 0, 255)) out = static_cast<uint8_t>(*v);
  }
  void Word(const char* key, int16_t& out) {
    if (const auto v = TakeInteger(key, INT16_MIN, INT16_MAX)) out = static_cast<int16_t>(*v);
  }
  // Event times and codes: the table holds 16 bits, but a mission file takes no value above 32767.
  void Command(const char* key, uint16_t& out) {
    if (const auto v = TakeInteger(key, 0, INT16_MAX)) out = static_cast<uint16_t>(*v);
  }
  // The briefing length as stored: a 16-bit word. ApplyJson takes a changed one as set by the user.
  void Length(const char* key, uint16_t& out) {
    if (const auto v = TakeInteger(key, 0, UINT16_MAX)) out = static_cast<uint16_t>(*v);
  }
  void Flag(const char* key, bool& out) {
    const Json* j = Take(key);
    if (j == nullptr) return;
    if (!j->is_boolean()) return Fail(Path(key), "expected true or false, not " + Describe(*j));
    out = j->get<bool>();
  }
  void Text(const char* key, int capacity, std::string& out) {
    if (const Json* j = Take(key)) ReadText(*j, Path(key), capacity, out);
  }
  template <size_t N>
  void Texts(const char* key, int capacity, std::array<std::string, N>& out) {
    const Json* j = Take(key);
    if (j == nullptr || !Entries(*j, Path(key), N, N)) return;
    for (size_t i = 0; i < N && !m_fault; ++i) ReadText((*j)[i], Element(key, i), capacity, out[i]);
  }
  // Texts whose typed limit the store checks against the stored text (FindOverlongText): a loaded
  // text filling its whole field is taken back unchanged.
  void TypedText(const char* key, std::string& out) { Text(key, kUnlimited, out); }
  template <size_t N>
  void TypedTexts(const char* key, std::array<std::string, N>& out) {
    Texts(key, kUnlimited, out);
  }
  // Derived counts: the key must be there and hold an integer; the value is recomputed.
  template <class N>
  void Count(const char* key, N& /*derived*/) {
    const Json* j = Take(key);
    if (j != nullptr && !j->is_number_integer()) Fail(Path(key), "expected an integer, not " + Describe(*j));
  }
  template <size_t N>
  void Counts(const char* key, std::array<int16_t, N>& /*derived*/) {
    const Json* j = Take(key);
    if (j == nullptr || !Entries(*j, Path(key), N, N)) return;
    for (size_t i = 0; i < N; ++i)
      if (!(*j)[i].is_number_integer()) return Fail(Element(key, i), "expected an integer, not " + Describe((*j)[i]));
  }
  // Exactly as many parameters as the code takes; the words it does not take read as zero.
  void Params(const char* key, uint16_t code, std::array<int16_t, 4>& out) {
    const Json* j = Take(key);
    const size_t count = static_cast<size_t>(briefing::ParameterCount(code));
    if (j == nullptr || !Entries(*j, Path(key), count, count)) return;
    out.fill(0);
    for (size_t p = 0; p < count; ++p) {
      const auto v = Integer((*j)[p], Element(key, p), INT16_MIN, INT16_MAX);
      if (!v) return;
      out[p] = static_cast<int16_t>(*v);
    }
  }
  template <class F>
  void Objects(const char* key, size_t count, F&& visit) {
    const Json* j = Take(key);
    if (j == nullptr || !Entries(*j, Path(key), count, count)) return;
    ReadElements(*j, key, visit);
  }
  // A table whose length the JSON array sets, up to the table's capacity.
  template <class N, class F>
  void Table(const char* key, N& count, int capacity, F&& visit) {
    const Json* j = Take(key);
    if (j == nullptr || !Entries(*j, Path(key), 0, static_cast<size_t>(capacity))) return;
    count = static_cast<N>(j->size());
    ReadElements(*j, key, visit);
  }

 private:
  void Fail(const std::string& where, const std::string& what) {
    if (!m_fault) m_fault = where.empty() ? what : where + ": " + what;
  }

  [[nodiscard]] std::string Path(const char* key) const { return m_path.empty() ? key : m_path + "." + key; }
  [[nodiscard]] std::string Element(const char* key, size_t i) const {
    return Path(key) + "[" + std::to_string(i) + "]";
  }

  // What a faulty value was, short enough for one line.
  static std::string Describe(const Json& j) {
    if (j.is_object()) return "an object";
    if (j.is_array()) return "an array";
    if (j.is_string()) return "a text";
    return j.dump();
  }

  const Json* Take(const char* key) {
    if (m_fault) return nullptr;
    const auto it = m_object.find(key);
    if (it == m_object.end()) {
      Fail(m_path, std::string("missing key ") + key);
      return nullptr;
    }
    m_taken.emplace_back(key);
    return &*it;
  }

  // An array of `low` to `high` entries.
  bool Entries(const Json& j, const std::string& where, size_t low, size_t high) {
    if (!j.is_array()) {
      Fail(where, "expected an array, not " + Describe(j));
      return false;
    }
    if (j.size() < low || j.size() > high) {
      Fail(where, std::to_string(j.size()) + " entries, " +
                      (low == high ? "expected " + std::to_string(low) : "at most " + std::to_string(high)));
      return false;
    }
    return true;
  }

  std::optional<int64_t> Integer(const Json& j, const std::string& where, int64_t low, int64_t high) {
    const std::string range = std::to_string(low) + "-" + std::to_string(high);
    if (!j.is_number_integer()) {
      Fail(where, "expected an integer in " + range + ", not " + Describe(j));
      return std::nullopt;
    }
    const bool inside = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(high)
                                               : j.get<int64_t>() >= low && j.get<int64_t>() <= high;
    if (!inside) {
      Fail(where, j.dump() + " is outside " + range);
      return std::nullopt;
    }
    return j.is_number_unsigned() ? static_cast<int64_t>(j.get<uint64_t>()) : j.get<int64_t>();
  }

  std::optional<int64_t> TakeInteger(const char* key, int64_t low, int64_t high) {
    const Json* j = Take(key);
    if (j == nullptr) return std::nullopt;
    return Integer(*j, Path(key), low, high);
  }

  // Decoded texts never hold a zero byte (reading stops at one), so none is accepted.
  void ReadText(const Json& j, const std::string& where, int capacity, std::string& out) {
    if (!j.is_string()) return Fail(where, "expected a text, not " + Describe(j));
    auto bytes = Utf8ToLatin1(j.get_ref<const std::string&>());
    if (!bytes) return Fail(where, "a character outside Latin-1 (U+0000-U+00FF)");
    if (bytes->find('\0') != std::string::npos) return Fail(where, "a zero character");
    if (capacity != kUnlimited && bytes->size() > static_cast<size_t>(capacity))
      return Fail(where, std::to_string(bytes->size()) + " characters, at most " + std::to_string(capacity));
    out = std::move(*bytes);
  }

  template <class F>
  void ReadElements(const Json& array, const char* key, F& visit) {
    for (size_t i = 0; i < array.size() && !m_fault; ++i) {
      JsonReader sub(array[i], Element(key, i), m_fault);
      if (m_fault) return;
      visit(sub, i);
      if (!sub.Finish()) return;
    }
  }

  const Json& m_object;
  std::string m_path;
  std::optional<std::string>& m_fault;
  std::vector<std::string> m_taken;
};

// A refused text, named by its place in the JSON.
std::string DescribeFault(const store::TextLimitFault& fault) {
  using Field = store::TextLimitFault::Field;
  const std::string index = "[" + std::to_string(fault.index) + "]";
  const std::string where = fault.field == Field::MessageText      ? "Messages" + index + ".Text"
                            : fault.field == Field::CompletionText ? "CompletionTexts" + index
                                                                   : "FactionNames" + index;
  return where + ": " + std::to_string(fault.length) + " characters, at most " + std::to_string(fault.limit);
}

int NonEmpty(auto begin, auto end) {
  return static_cast<int>(std::count_if(begin, end, [](const std::string& s) { return !s.empty(); }));
}

}  // namespace

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (b >> 6));
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

Result<std::string> Utf8ToLatin1(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
      continue;
    }
    // Only U+0080-U+00FF fit a byte: lead bytes 0xC2 and 0xC3. Longer sequences are above U+00FF.
    if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= text.size()) return RangeCheckError();
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if ((next & 0xC0) != 0x80) return RangeCheckError();
    bytes += static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F));
    ++i;
  }
  return bytes;
}

namespace {

// "line L, column C" of the byte at `index` (0-based), counting columns from 1 as the parser does.
std::string LineAndColumn(std::string_view text, size_t index) {
  index = std::min(index, text.size());
  const std::string_view before = text.substr(0, index);
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t lineStart = before.rfind('\n');
  const size_t column = lineStart == std::string_view::npos ? index + 1 : index - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The index of the first bracket that opens level kMaxJsonDepth + 1, outside strings; the parser
// would otherwise build the whole nest first.
std::optional<size_t> TooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

// Follows the parser through the input: the place of the value being read ("Groups[2].Waves"), and
// the first key an object repeats, which the parsed value would otherwise keep only once.
class InputPlaces {
 public:
  bool Event(Json::parse_event_t event, const Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        m_frames.push_back({event == E::array_start, 0, {}, NextPlace(), {}});
        break;
      case E::object_end:
      case E::array_end:
        if (!m_frames.empty()) m_frames.pop_back();
        if (!m_frames.empty() && m_frames.back().array) ++m_frames.back().next;
        break;
      case E::key: {
        Frame& object = m_frames.back();
        object.key = parsed.get<std::string>();
        if (!object.keys.insert(object.key).second && !m_repeated)
          m_repeated = Within(object.place, "repeated key " + Json(object.key).dump());
        break;
      }
      case E::value:
        if (!m_frames.empty() && m_frames.back().array) ++m_frames.back().next;
        break;
    }
    return true;
  }
  [[nodiscard]] const std::optional<std::string>& Repeated() const { return m_repeated; }
  // The place of the value the parser reads next: the key just read, or the next array entry.
  [[nodiscard]] std::string NextPlace() const {
    if (m_frames.empty()) return {};
    const Frame& in = m_frames.back();
    if (in.array) return in.place + "[" + std::to_string(in.next) + "]";
    return in.place.empty() ? in.key : in.place + "." + in.key;
  }
  static std::string Within(const std::string& place, const std::string& what) {
    return place.empty() ? what : place + ": " + what;
  }

 private:
  struct Frame {
    bool array;
    size_t next;      // arrays: the index of the next entry
    std::string key;  // objects: the key last read
    std::string place;
    std::unordered_set<std::string> keys;
  };
  std::vector<Frame> m_frames;
  std::optional<std::string> m_repeated;
};

// The parser's own text, without its "[json.exception...] " preamble.
std::string ParserText(const Json::exception& e) {
  std::string what = e.what();
  if (const size_t end = what.find("] "); what.starts_with("[json.exception") && end != std::string::npos)
    what = what.substr(end + 2);
  return what;
}

}  // namespace

Result<Json> ParseMissionJson(std::string_view text) {
  if (const auto at = TooDeep(text))
    return Error{LineAndColumn(text, *at) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
  InputPlaces places;
  try {
    Json json = Json::parse(
        text.begin(), text.end(),
        [&places](int /*depth*/, Json::parse_event_t event, Json& parsed) { return places.Event(event, parsed); });
    if (places.Repeated()) return Error{*places.Repeated()};
    return json;
  } catch (const Json::parse_error& e) {
    // The parser's own text, without its "[json.exception...] parse error at ..." preamble.
    std::string what = e.what();
    if (const size_t column = what.find("column "); column != std::string::npos) {
      if (const size_t colon = what.find(": ", column); colon != std::string::npos) what = what.substr(colon + 2);
    } else if (const size_t colon = what.find(": "); colon != std::string::npos) {
      what = what.substr(colon + 2);
    }
    return Error{LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + what};
  } catch (const Json::exception& e) {
    // A number beyond a double ("1e400") is refused by the parser with an exception of its own.
    return Error{InputPlaces::Within(places.NextPlace(), ParserText(e))};
  }
}

Result<Json> ReadMissionJson(const std::string& path) {
  auto bytes = store::ReadWholeFile(path, kMaxJsonSize);
  if (!bytes) {
    if (bytes.error().message == kRangeCheckError)
      return Error{"the JSON input is larger than " + std::to_string(kMaxJsonSize >> 20) + " MB"};
    return store::WithFileName(bytes.error(), path);
  }
  return ParseMissionJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

Json MissionToJson(const MissionTables& tables) {
  Json json = Json::object();
  JsonWriter writer(json);
  VisitMission(writer, tables);
  return json;
}

Json GroupToJson(const store::TGroupRecord& group) {
  Json json = Json::object();
  JsonWriter writer(json);
  VisitGroup(writer, group);
  return json;
}

namespace {

// Walks the key list for the derived counts only; they all lie at the top level.
class CountKeyCollector {
 public:
  std::vector<std::string> keys;

  template <class... A>
  void Byte(A&&... /*unused*/) {}
  template <class... A>
  void Word(A&&... /*unused*/) {}
  template <class... A>
  void Command(A&&... /*unused*/) {}
  template <class... A>
  void Length(A&&... /*unused*/) {}
  template <class... A>
  void Flag(A&&... /*unused*/) {}
  template <class... A>
  void Text(A&&... /*unused*/) {}
  template <class... A>
  void Texts(A&&... /*unused*/) {}
  template <class... A>
  void TypedText(A&&... /*unused*/) {}
  template <class... A>
  void TypedTexts(A&&... /*unused*/) {}
  template <class... A>
  void Params(A&&... /*unused*/) {}
  template <class... A>
  void Objects(A&&... /*unused*/) {}
  template <class... A>
  void Table(A&&... /*unused*/) {}
  template <class N>
  void Count(const char* key, const N& /*value*/) {
    keys.emplace_back(key);
  }
  template <class N>
  void Counts(const char* key, const N& /*values*/) {
    keys.emplace_back(key);
  }
};

}  // namespace

const std::vector<std::string>& DerivedCountKeys() {
  static const std::vector<std::string> keys = [] {
    const auto tables = std::make_unique<MissionTables>();
    CountKeyCollector collector;
    VisitMission(collector, std::as_const(*tables));
    return collector.keys;
  }();
  return keys;
}

void MatchCountsToLists(Json& tables) {
  for (const auto& [count, list] : {std::pair{"GroupCount", "Groups"}, std::pair{"MessageCount", "Messages"}})
    if (tables.contains(list) && tables[list].is_array()) tables[count] = tables[list].size();
}

Result<void> ApplyJson(store::MissionStore& store, const Json& json) {
  const auto scratch = std::make_unique<MissionTables>();
  std::optional<std::string> fault;
  JsonReader reader(json, "", fault);
  if (!fault) VisitMission(reader, *scratch);
  if (!reader.Finish()) return Error{*fault};
  // A count that disagrees with its table is an edit made in one place only: refused, not guessed.
  const std::pair<const char*, int> counts[] = {{"GroupCount", scratch->GroupCount},
                                                {"MessageCount", scratch->MessageCount}};
  for (const auto& [key, entries] : counts) {
    if (json.at(key) != Json(entries))
      return Error{std::string(key) + ": " + json.at(key).dump() + ", but " + (key[0] == 'G' ? "Groups" : "Messages") +
                   " holds " + std::to_string(entries) + " entries"};
  }
  if (const auto fault = store.FindOverlongText(*scratch)) return Error{DescribeFault(*fault)};
  if (scratch->RunningTime != store.Tables().RunningTime && scratch->RunningTime > L::briefing::kMaxRunningTime)
    return Error{"RunningTime: " + std::to_string(scratch->RunningTime) + " is outside 0-" +
                 std::to_string(L::briefing::kMaxRunningTime)};
  const MissionTables& from = *scratch;
  MissionTables& t = store.Tables();

  // The texts first, so that the insertions below measure the mission with its new texts.
  t.BriefingTags = from.BriefingTags;
  t.BriefingStrings = from.BriefingStrings;
  t.QuestionTexts = from.QuestionTexts;

  // Groups and messages grow and shrink at the end, as Add and Delete do, so every kept record's
  // image bytes stay with it. Removals come first: an image near its capacity then has room for
  // the additions without losing its last bytes.
  const int currentGroup = store.CurrentGroup();
  for (int last = t.GroupCount - 1; last >= from.GroupCount; --last) {
    store.SetCurrentGroup(last);
    store.DeleteGroupRecord();
  }
  for (int last = t.MessageCount - 1; last >= from.MessageCount; --last) store.DeleteMessageRecord(last);
  while (t.GroupCount < from.GroupCount) {
    store.SetCurrentGroup(t.GroupCount);
    if (auto inserted = store.InsertGroupRecord(); !inserted) return inserted;
  }
  while (t.MessageCount < from.MessageCount) {
    if (auto inserted = store.InsertMessageRecord(t.MessageCount); !inserted) return inserted;
  }
  store.SetCurrentGroup(std::min(currentGroup, from.GroupCount - 1));
  if (t.GroupCount != from.GroupCount || t.MessageCount != from.MessageCount) return RangeCheckError();

  std::copy_n(from.GroupTable.begin(), from.GroupCount, t.GroupTable.begin());
  std::copy_n(from.MessageTable.begin(), from.MessageCount, t.MessageTable.begin());
  t.GlobalGoalTriggers = from.GlobalGoalTriggers;
  t.GlobalGoalAnd = from.GlobalGoalAnd;
  t.CompletionTexts = from.CompletionTexts;
  t.FactionNames = from.FactionNames;
  t.BriefingEvents = from.BriefingEvents;
  t.EventCount = from.EventCount;
  if (from.RunningTime != t.RunningTime) {
    t.RunningTime = from.RunningTime;
    t.RunningTimeSet = true;
  }

  t.TagCount = NonEmpty(t.BriefingTags.begin(), t.BriefingTags.end());
  t.StringCount = NonEmpty(t.BriefingStrings.begin(), t.BriefingStrings.end());
  constexpr auto kPerKind = static_cast<std::ptrdiff_t>(L::kQuestionCount / 4);  // five texts of each kind
  for (size_t kind = 0; kind < t.QuestionCount.size(); ++kind) {
    const auto first = t.QuestionTexts.begin() + kPerKind * static_cast<std::ptrdiff_t>(kind);
    t.QuestionCount[kind] = static_cast<int16_t>(NonEmpty(first, first + kPerKind));
  }
  return {};
}

}  // namespace orlu::json
