// The group payload of the system clipboard; see group_transfer.h.
#include "store/group_transfer.h"

#include <algorithm>

#include "store/layout.h"

namespace orlu::store {

namespace {

// Low byte first: 292 (0x0124) is stored as 0x24, 0x01. Only the low 16 bits survive, so a value
// must lie within 0-65535 to read back the same.
void PutWord(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Reads the payload front to back; any read past its end fails the whole payload.
class PayloadReader {
 public:
  explicit PayloadReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  std::optional<int> Word() {
    // m_at never passes the size, so this subtraction cannot wrap; a failed read leaves the
    // position where it was.
    if (m_bytes.size() - m_at < 2) return std::nullopt;
    const int value = m_bytes[m_at] | (m_bytes[m_at + 1] << 8);
    m_at += 2;
    return value;
  }
  // The result is a view into the payload, not a copy, so it is valid only as long as the caller's
  // bytes are.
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

}  // namespace

std::vector<uint8_t> EncodeGroupTransfer(const GroupTransfer& transfer) {
  std::vector<uint8_t> out;
  // A longer name is cut to the limit the decoder enforces, so the length word and the bytes
  // written after it agree.
  const size_t nameLength = std::min<size_t>(transfer.SourceFile.size(), kMaxTransferFileName);
  PutWord(out, kGroupTransferVersion);
  PutWord(out, transfer.SourceIndex);
  PutWord(out, static_cast<int>(nameLength));
  out.insert(out.end(), transfer.SourceFile.begin(),
             transfer.SourceFile.begin() + static_cast<std::ptrdiff_t>(nameLength));
  PutWord(out, static_cast<int>(transfer.Bytes.size()));
  out.insert(out.end(), transfer.Bytes.begin(), transfer.Bytes.end());
  return out;
}

std::optional<GroupTransfer> DecodeGroupTransfer(std::span<const uint8_t> payload) {
  PayloadReader in(payload);
  const auto version = in.Word();
  // An empty optional compares unequal to any number, so a payload too short for the word is
  // refused here as well.
  if (version != kGroupTransferVersion) return std::nullopt;
  const auto index = in.Word();
  if (!index || *index >= layout::kMaxGroups) return std::nullopt;
  const auto nameLength = in.Word();
  if (!nameLength || *nameLength > kMaxTransferFileName) return std::nullopt;
  const auto name = in.Take(static_cast<size_t>(*nameLength));
  if (!name) return std::nullopt;
  const auto recordLength = in.Word();
  if (recordLength != layout::group::kSize) return std::nullopt;
  const auto record = in.Take(layout::group::kSize);
  // Even one byte left over after the record refuses the payload.
  if (!record || !in.AtEnd()) return std::nullopt;
  // Filled only after every check has passed, so a refused payload never yields a partly filled
  // group.
  GroupTransfer transfer;
  transfer.SourceFile.assign(name->begin(), name->end());
  transfer.SourceIndex = *index;
  std::copy(record->begin(), record->end(), transfer.Bytes.begin());
  return transfer;
}

}  // namespace orlu::store
