// The recovery copy's file: "ORLURCV1", then little-endian fields, then an FNV-1a checksum of
// everything before it.
//   u32 total length | i64 taken at | u8 original exists | u64 original size | i64 original mtime
//   u32 path length | path | u32 mission length | mission | u64 checksum
#include "store/recovery_copy.h"

#include <sys/stat.h>

#include <array>

#include "store/file_io.h"
#include "store/layout.h"
#include "store/mission_store.h"

namespace orlu::store {

namespace {

constexpr std::array<uint8_t, 8> kMagic{'O', 'R', 'L', 'U', 'R', 'C', 'V', '1'};
// The path and the mission are bounded, so that a garbled length cannot ask for gigabytes.
constexpr size_t kPathLimit = 4096;
// In file order: magic, total length, time taken, exists byte, size, mtime, path length, mission
// length, checksum. They come to 53 bytes, the size of a copy whose path and mission are both
// empty.
constexpr size_t kFixedSize = 8 + 4 + 8 + 1 + 8 + 8 + 4 + 4 + 8;
constexpr size_t kFileLimit = kFixedSize + kPathLimit + layout::kImageCapacity;

// The product wraps modulo 2^64, which the hash relies on. Each byte is mixed in before the
// multiply; swapping the two steps would give another hash and reject every copy already on disk.
uint64_t Fnv1a(std::span<const uint8_t> bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (const uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  }
  return hash;
}

// Appends the low `size` bytes of `value`, lowest first, and drops the higher ones: 0x1234 with
// size 2 becomes 0x34, 0x12. `size` must not exceed 8, since a shift by 64 bits or more is
// undefined.
void Put(std::vector<uint8_t>& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A cursor over bytes it does not own. A take that does not fit returns false and leaves both the
// cursor and the output as they were.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  bool Take(uint64_t& value, int size) {
    // m_at never passes the end, so this subtraction cannot wrap, whereas m_at + size could for a
    // huge size.
    if (m_bytes.size() - m_at < static_cast<size_t>(size)) return false;
    value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<uint64_t>(m_bytes[m_at + i]) << (8 * i);
    m_at += static_cast<size_t>(size);
    return true;
  }
  bool TakeBytes(std::span<const uint8_t>& out, size_t size) {
    if (m_bytes.size() - m_at < size) return false;
    // A view into the caller's bytes, valid only as long as they are.
    out = m_bytes.subspan(m_at, size);
    m_at += size;
    return true;
  }
  [[nodiscard]] size_t At() const { return m_at; }

 private:
  std::span<const uint8_t> m_bytes;
  size_t m_at = 0;
};

Error Damaged(const std::string& why) { return Error{"Not a readable recovery copy", why}; }

}  // namespace

// An empty path and a failed stat both give the default stamp. The time is in nanoseconds: 2 s and
// 5 ns give 2000000005.
FileStamp StampOf(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
  return FileStamp{true, static_cast<uint64_t>(info.st_size),
                   static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::vector<uint8_t> EncodeRecoveryCopy(const RecoveryCopy& copy) {
  const size_t total = kFixedSize + copy.originalPath.size() + copy.mission.size();
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(total);
  Put(out, total, 4);
  Put(out, static_cast<uint64_t>(copy.takenAt), 8);
  Put(out, copy.original.exists ? 1 : 0, 1);
  Put(out, copy.original.size, 8);
  Put(out, static_cast<uint64_t>(copy.original.modifiedNs), 8);
  Put(out, copy.originalPath.size(), 4);
  out.insert(out.end(), copy.originalPath.begin(), copy.originalPath.end());
  Put(out, copy.mission.size(), 4);
  out.insert(out.end(), copy.mission.begin(), copy.mission.end());
  // Hashed before Put appends anything, so the sum covers the magic and the total length but not
  // itself.
  Put(out, Fnv1a(out), 8);
  return out;
}

// The size check comes first: it keeps the magic comparison and the `size() - 8` below in bounds,
// and lets the fixed fields ahead of the path be taken without testing each result.
Result<RecoveryCopy> DecodeRecoveryCopy(std::span<const uint8_t> bytes) {
  if (bytes.size() < kFixedSize) return Damaged("the file is cut short");
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return Damaged("the file is not a recovery copy");
  Reader reader(bytes.subspan(kMagic.size()));
  uint64_t total = 0;
  (void)reader.Take(total, 4);
  if (total > bytes.size()) return Damaged("the file is cut short");
  if (total != bytes.size()) return Damaged("the file has bytes past its end");
  uint64_t checksum = 0;
  Reader tail(bytes.subspan(bytes.size() - 8));
  (void)tail.Take(checksum, 8);
  if (checksum != Fnv1a(bytes.first(bytes.size() - 8))) return Damaged("its checksum does not match");

  RecoveryCopy copy;
  uint64_t value = 0;
  (void)reader.Take(value, 8);
  copy.takenAt = static_cast<int64_t>(value);
  (void)reader.Take(value, 1);
  copy.original.exists = value != 0;
  (void)reader.Take(copy.original.size, 8);
  (void)reader.Take(value, 8);
  copy.original.modifiedNs = static_cast<int64_t>(value);
  std::span<const uint8_t> text;
  // The limit is tested before any bytes are taken, and the path is copied out before `text` is
  // reused for the mission.
  if (!reader.Take(value, 4) || value > kPathLimit || !reader.TakeBytes(text, value))
    return Damaged("its path is out of range");
  copy.originalPath.assign(text.begin(), text.end());
  if (!reader.Take(value, 4) || value > layout::kImageCapacity || !reader.TakeBytes(text, value))
    return Damaged("its mission is out of range");
  copy.mission.assign(text.begin(), text.end());
  // The reader started after the magic, so its 8 bytes are added back, with 8 for the checksum. A
  // 10-byte path and a 100-byte mission leave At() at 147, and 147 + 16 = 163 = 53 + 110.
  if (reader.At() + kMagic.size() + 8 != bytes.size()) return Damaged("its lengths do not add up");
  return copy;
}

Result<RecoveryCopy> ReadRecoveryCopy(const std::string& path) {
  Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kFileLimit);
  if (!bytes) return WithFileName(bytes.error(), path);
  return DecodeRecoveryCopy(*bytes);
}

Result<void> WriteRecoveryCopy(const std::string& path, const RecoveryCopy& copy) {
  return WriteFileAtomically(path, EncodeRecoveryCopy(copy));
}

// Restores the snapshot into the scratch store, builds its image and returns a copy of the first
// ImageSize() bytes. The scratch store keeps its state between calls on a thread, so the restore
// must precede the build.
Result<std::vector<uint8_t>> MissionBytesAsSaved(const MissionSnapshot& snapshot) {
  // One scratch store a thread: building a store fills a new mission, which is not free.
  thread_local MissionStore scratch;
  scratch.RestoreSnapshot(snapshot);
  if (Result<void> built = scratch.BuildImage(); !built) return built.error();
  const auto& image = scratch.Image().bytes();
  return std::vector<uint8_t>(image.begin(), image.begin() + scratch.ImageSize());
}

}  // namespace orlu::store
