#include "store/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>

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
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  [[nodiscard]] int get() const { return m_fd; }
  // Closes now and reports the failure of the close itself (a late write error
  // shows here).
  [[nodiscard]] int close() {
    const int rc = ::close(m_fd);
    m_fd = -1;
    return rc;
  }

 private:
  int m_fd;
};

}  // namespace

Error WithFileName(const Error &error, const std::string &path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name.empty() ? error : error.Within(name);
}

Result<std::vector<uint8_t>> ReadWholeFile(const std::string &path, size_t maxSize) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return SystemError(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return SystemError(errno);
  if (S_ISDIR(info.st_mode)) return SystemError(EISDIR);
  if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > maxSize) {
    return RangeCheckError("the file holds " + GroupedNumber(info.st_size) + " bytes (at most " +
                           GroupedNumber(static_cast<int64_t>(maxSize)) + ")");
  }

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
  // A file that grew while it was read, or a pipe.
  if (filled > maxSize)
    return RangeCheckError("the file holds more than " + GroupedNumber(static_cast<int64_t>(maxSize)) + " bytes");
  bytes.resize(filled);
  return bytes;
}

namespace {

namespace fs = std::filesystem;

Result<void> WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return SystemError(errno);
    }
    written += static_cast<size_t>(n);
  }
  return {};
}

// The name a chain of symbolic links ends at when that name does not exist yet:
// a dangling link is followed to the file it would name, so that the save
// creates it and the link stays.
Result<std::string> LinkedName(std::string path) {
  constexpr int kMaxLinks = 40;  // as the system's own limit before ELOOP
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string to(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
    if (n < 0) return SystemError(errno);
    to.resize(static_cast<size_t>(n));
    const fs::path next = to;
    path = next.is_absolute() ? next.string() : (fs::path(path).parent_path() / next).string();
  }
  return SystemError(ELOOP);
}

// The hidden name of the new file beside the target: the target's name and the saving process's
// id, so that a save can tell the leftovers of a killed save of the same target (see
// RemoveLeftovers). The target's name is cut so that the whole name fits any file system's limit.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kPidDigits = 7;  // the largest process id Linux hands out, 4194304
constexpr size_t kRandomLetters = 6;

std::string LeftoverPrefix(const fs::path &target) {
  constexpr size_t kAround = std::char_traits<char>::length("..orlu--") + kPidDigits + kRandomLetters;
  return "." + target.filename().string().substr(0, kMaxNameBytes - kAround) + ".orlu-";
}

std::string TemporaryName(const fs::path &folder, const fs::path &target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string name = LeftoverPrefix(target) + std::to_string(::getpid()) + "-";
  for (size_t k = 0; k < kRandomLetters; ++k) name += kLetters[random() % (sizeof kLetters - 1)];
  return (folder / name).string();
}

// Removes what killed saves of the same target left beside it: the temporary files whose process
// is gone. A live process's file may belong to a save still running and is kept. Best effort: a
// file that cannot be removed stays for a later save.
void RemoveLeftovers(const fs::path &folder, const fs::path &target) {
  const std::string prefix = LeftoverPrefix(target);
  DIR *dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent *entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > kPidDigits || rest.size() != dash + 1 + kRandomLetters ||
        !std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(dash),
                     [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
    if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}
constexpr int kNameAttempts = 100;

// Writes into something that is not a regular file (a FIFO, a device): it
// cannot be replaced.
Result<void> WriteInPlace(const std::string &path, std::span<const uint8_t> bytes) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return SystemError(errno);
  if (auto written = WriteAll(fd.get(), bytes); !written) return written;
  if (fd.close() != 0) return SystemError(errno);
  return {};
}

// The new file without a name: a kill before it is linked leaves nothing. It
// gets a name only just before the rename. Empty when the file system cannot
// make one, so that the caller uses a named one.
Result<bool> ReplaceThroughUnnamedFile(const std::string &target, const fs::path &folder, mode_t mode,
                                       std::span<const uint8_t> bytes) {
  // Linking an unnamed file goes through its /proc entry (linkat with
  // AT_EMPTY_PATH needs a privilege the user rarely has).
  if (::access("/proc/self/fd", X_OK) != 0) return false;
  FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (fd.get() < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    return SystemError(errno);
  }
  if (::fchmod(fd.get(), mode) != 0) return SystemError(errno);
  if (auto written = WriteAll(fd.get(), bytes); !written) return written.error();
  if (::fsync(fd.get()) != 0) return SystemError(errno);

  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  std::string temp;
  for (int attempt = 0;; ++attempt) {
    temp = TemporaryName(folder, target);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
    if (errno != EEXIST || attempt == kNameAttempts) return SystemError(errno);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return SystemError(err);
  }
  if (fd.close() != 0) return SystemError(errno);
  return true;
}

Result<void> ReplaceThroughNamedFile(const std::string &target, const fs::path &folder, mode_t mode,
                                     std::span<const uint8_t> bytes) {
  std::string temp;
  int raw = -1;
  for (int attempt = 0; raw < 0; ++attempt) {
    temp = TemporaryName(folder, target);
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (raw < 0 && (errno != EEXIST || attempt == kNameAttempts)) return SystemError(errno);
  }
  FileDescriptor fd(raw);
  auto fail = [&](int err) -> Result<void> {
    ::unlink(temp.c_str());
    return SystemError(err);
  };
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (auto written = WriteAll(fd.get(), bytes); !written) {
    ::unlink(temp.c_str());
    return written;
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (fd.close() != 0) return fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace

Result<void> WriteFileAtomically(const std::string &path, std::span<const uint8_t> bytes, TemporaryFile temporary) {
  std::string target;
  struct stat info {};
  bool exists = false;
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return SystemError(EISDIR);
    if (!S_ISREG(info.st_mode)) return WriteInPlace(path, bytes);
    // The file every link on the way names: it is the one replaced, the links
    // stay.
    char *real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return SystemError(errno);
    target = real;
    std::free(real);  // NOLINT: realpath's buffer comes from malloc
    exists = true;
  } else if (errno == ENOENT) {
    auto named = LinkedName(path);
    if (!named) return named.error();
    target = std::move(*named);
  } else {
    return SystemError(errno);
  }

  // A rename would replace a file its owner made read-only; refuse it as
  // writing in place would.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return SystemError(errno);
  // Keep the permissions of the file being replaced; a new file gets the usual
  // ones.
  mode_t mode = 0666;
  if (exists) {
    mode = info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  const fs::path folder = fs::path(target).has_parent_path() ? fs::path(target).parent_path() : fs::path(".");
  RemoveLeftovers(folder, target);
  if (temporary == TemporaryFile::Unnamed) {
    auto replaced = ReplaceThroughUnnamedFile(target, folder, mode, bytes);
    if (!replaced) return replaced.error();
    if (*replaced) return {};
  }
  return ReplaceThroughNamedFile(target, folder, mode, bytes);
}

}  // namespace orlu::store
