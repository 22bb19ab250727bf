// The group payload of the system clipboard; see group_transfer.h.
#include "store/group_transfer.h"

#include <algorithm>

#include "store/group_references.h"
#include "store/layout.h"

namespace orlu::store {

namespace {

// Low byte first, and only the low 16 bits are kept: a record length of 292 (0x0124) goes out as
// 24 01. The callers' values all have to fit in 0-65535.
void PutWord(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Reads the payload front to back; any read past its end fails the whole payload.
class PayloadReader {
 public:
  explicit PayloadReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  std::optional<int> Word() {
    // The bytes left are compared rather than m_at + 2 with the size. m_at never passes the size,
    // so the unsigned subtraction cannot wrap.
    if (m_bytes.size() - m_at < 2) return std::nullopt;
    const int value = m_bytes[m_at] | (m_bytes[m_at + 1] << 8);
    m_at += 2;
    return value;
  }
  // The result is a view into the payload, not a copy, so it is valid only while the caller's
  // bytes are. A count of 0 succeeds with an empty view, as for a group whose file name is empty.
  std::optional<std::span<const uint8_t>> Take(size_t count) {
    if (m_bytes.size() - m_at < count) return std::nullopt;
    const auto taken = m_bytes.subspan(m_at, count);
    m_at += count;
    return taken;
  }
  [[nodiscard]] bool AtEnd() const { return m_at == m_bytes.size(); }

 private:
  std::span<const uint8_t> m_bytes;
  size_t m_at = 0;
};

// One group after the version word (and, for several, the count): index, name, record.
void PutGroup(std::vector<uint8_t>& out, const GroupTransfer& transfer) {
  // Cut to the length TakeGroup accepts; a longer name would make the decoder refuse the whole
  // payload.
  const size_t nameLength = std::min<size_t>(transfer.SourceFile.size(), kMaxTransferFileName);
  PutWord(out, transfer.SourceIndex);
  PutWord(out, static_cast<int>(nameLength));
  out.insert(out.end(), transfer.SourceFile.begin(),
             transfer.SourceFile.begin() + static_cast<std::ptrdiff_t>(nameLength));
  PutWord(out, static_cast<int>(transfer.Bytes.size()));
  out.insert(out.end(), transfer.Bytes.begin(), transfer.Bytes.end());
}

std::optional<GroupTransfer> TakeGroup(PayloadReader& in) {
  const auto index = in.Word();
  // A word read is 0-65535, so only the upper bound needs a check.
  if (!index || *index >= layout::kMaxGroups) return std::nullopt;
  const auto nameLength = in.Word();
  if (!nameLength || *nameLength > kMaxTransferFileName) return std::nullopt;
  const auto name = in.Take(static_cast<size_t>(*nameLength));
  if (!name) return std::nullopt;
  const auto recordLength = in.Word();
  // An empty optional differs from every number, so a payload that ends before this word fails
  // here too.
  if (recordLength != layout::group::kSize) return std::nullopt;
  const auto record = in.Take(layout::group::kSize);
  if (!record) return std::nullopt;
  GroupTransfer transfer;
  transfer.SourceFile.assign(name->begin(), name->end());
  transfer.SourceIndex = *index;
  std::copy(record->begin(), record->end(), transfer.Bytes.begin());
  return transfer;
}

}  // namespace

std::vector<uint8_t> EncodeGroupTransfer(const GroupTransfer& transfer) {
  std::vector<uint8_t> out;
  PutWord(out, kGroupTransferVersion);
  PutGroup(out, transfer);
  return out;
}

std::optional<GroupTransfer> DecodeGroupTransfer(std::span<const uint8_t> payload) {
  PayloadReader in(payload);
  if (in.Word() != kGroupTransferVersion) return std::nullopt;
  std::optional<GroupTransfer> transfer = TakeGroup(in);
  // Bytes left over after the record fail the payload, even though the group itself was read
  // whole.
  if (!transfer || !in.AtEnd()) return std::nullopt;
  return transfer;
}

std::vector<uint8_t> EncodeGroupTransfers(const std::vector<GroupTransfer>& groups) {
  // An empty list does not come this way: it is written as version 2 with a count of 0, which
  // DecodeGroupTransfers answers with no groups.
  if (groups.size() == 1) return EncodeGroupTransfer(groups.front());
  std::vector<uint8_t> out;
  PutWord(out, kGroupsTransferVersion);
  PutWord(out, static_cast<int>(groups.size()));
  for (const GroupTransfer& group : groups) PutGroup(out, group);
  return out;
}

std::vector<GroupTransfer> DecodeGroupTransfers(std::span<const uint8_t> payload) {
  if (std::optional<GroupTransfer> one = DecodeGroupTransfer(payload)) return {*one};
  // A version 2 payload has failed the attempt above at its first word, so a new reader starts
  // again from the front.
  PayloadReader in(payload);
  if (in.Word() != kGroupsTransferVersion) return {};
  const auto count = in.Word();
  // A count of 1 is refused because a single group has its own shape, version 1.
  if (!count || *count < 2 || *count > layout::kMaxGroups) return {};
  std::vector<GroupTransfer> groups;
  for (int i = 0; i < *count; ++i) {
    std::optional<GroupTransfer> group = TakeGroup(in);
    if (!group) return {};
    groups.push_back(std::move(*group));
  }
  if (!in.AtEnd()) return {};
  return groups;
}

Result<void> InsertGroupRecords(MissionStore& store, int at, const std::vector<GroupTransfer>& groups) {
  const int count = store.Tables().GroupCount;
  const int n = static_cast<int>(groups.size());
  if (n == 0) return {};
  // Both limits are tested for the whole batch before the first insertion. With 48 groups in the
  // mission, 3 more fit and 4 are refused.
  if (count + n > layout::kMaxGroups || store.ComputeMissionSize() + n * layout::group::kSize > layout::kImageCapacity)
    return RangeCheckError();
  at = std::clamp(at, 0, count);
  // The new groups first, each insertion renumbering the mission's references; then the copies
  // over them, so that their own references stay as copied.
  for (int i = 0; i < n; ++i) {
    // The current group tells InsertGroupRecord where to insert, with -1 for the end. GroupCount
    // grows with each round just as at + i does, so one call either inserts before a group every
    // time or appends every time.
    store.SetCurrentGroup(at + i < store.Tables().GroupCount ? at + i : -1);
    if (Result<void> inserted = store.InsertGroupRecord(); !inserted) return inserted;
    // Runs once per insertion, when GroupCount already includes the new group. With at = 3 and two
    // groups, a reference to 4 becomes 5, then 6, while a reference to 2 stays.
    RenumberGroupReferences(store.Tables(), at + i, RenumberDirection::Up);
  }
  for (int i = 0; i < n; ++i) {
    const GroupTransfer& group = groups[static_cast<size_t>(i)];
    // Had the first copy been stored in the loop above, a reference to 7 in it would have become 8
    // when the second group was inserted at 4.
    if (Result<void> pasted = store.ReplaceGroupRecord(at + i, DecodeGroupRecord(group.Bytes), group.Bytes); !pasted)
      return pasted;
  }
  return {};
}

}  // namespace orlu::store
