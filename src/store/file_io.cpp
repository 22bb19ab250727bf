#include "store/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace orlu::store {

namespace {

Error SystemError(int err) { return Error{std::strerror(err)}; }

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  [[nodiscard]] int get() const { return m_fd; }
  // Closes now and reports the failure of the close itself (a late write error shows here).
  [[nodiscard]] int close() {
    const int rc = ::close(m_fd);
    m_fd = -1;
    return rc;
  }

 private:
  int m_fd;
};

}  // namespace

Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxSize) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return SystemError(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return SystemError(errno);
  if (S_ISDIR(info.st_mode)) return SystemError(EISDIR);
  if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > maxSize) return RangeCheckError();

  // Room for what the file holds now and one byte more (a file that grows shows as too long);
  // a pipe or device grows the buffer as it delivers, never past maxSize + 1.
  constexpr size_t kChunk = 64 * 1024;
  const size_t limit = maxSize + 1;
  std::vector<uint8_t> bytes(std::min(limit, S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) + 1 : kChunk));
  size_t filled = 0;
  while (filled < limit) {
    if (filled == bytes.size()) bytes.resize(std::min(limit, bytes.size() + std::max(kChunk, bytes.size())));
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      return SystemError(errno);
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  if (filled > maxSize) return RangeCheckError();  // a file that grew, or a pipe
  bytes.resize(filled);
  return bytes;
}

Result<void> WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  namespace fs = std::filesystem;
  // Write through a symbolic link to the file it names, so the link stays a link.
  fs::path target = path;
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  // A rename would replace a file its owner made read-only; refuse it as writing in place would.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) return SystemError(errno);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

  const int raw = ::mkstemp(temp.data());
  if (raw < 0) return SystemError(errno);
  FileDescriptor fd(raw);
  auto fail = [&](int err) -> Result<void> {
    ::unlink(temp.c_str());
    return SystemError(err);
  };

  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat info {};
  mode_t mode = 0666;
  if (::stat(target.c_str(), &info) == 0) {
    mode = info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);

  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (fd.close() != 0) return fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace orlu::store
