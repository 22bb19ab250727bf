// SettingsFile: the line reader, lookups, and the atomic write.
#include "shell/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <system_error>

#include "store/file_io.h"

namespace orlu::shell {
namespace {

// Folds only the ASCII letters, independent of the locale: "Recent" matches "RECENT", while bytes
// outside ASCII must be identical.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "\n" is missing because Parse has already split the text there. NUL is not a blank, so it stays
// in keys and values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The result points into the caller's text and must not outlive it. Text of blanks alone gives an
// empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// `error` is an errno value, taken by value at the call, so building the message cannot overwrite
// it first.
Error FileError(const char* what, const std::filesystem::path& path, int error) {
  return Error{std::string(what) + " \"" + path.string() + "\". " + std::strerror(error)};
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  // A copy would close the same number twice, and the second close could hit a file opened in the
  // meantime.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return m_fd; }

 private:
  int m_fd;
};

}  // namespace

// The sign comes before the base prefix, so "-$10" is -16, while "$-10" is refused.
std::optional<int> ParseSettingsInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with('$')) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  // 64 bits let a value such as 4294967296 be seen as too large instead of wrapping; a still
  // longer one makes from_chars report an error.
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // from_chars stops at the first character that is no digit, so "12abc" is caught by comparing
  // the end. It accepts no sign for an unsigned type, which also refuses "--5".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (base == 16) {
    if (magnitude > UINT32_MAX) return std::nullopt;
    auto bits = static_cast<uint32_t>(magnitude);
    // Negating the unsigned bits cannot overflow: "-$1" turns 1 into 0xFFFFFFFF, which reads as
    // -1.
    if (negative) bits = ~bits + 1U;
    return static_cast<int32_t>(bits);
  }
  if (negative) {
    // The negative range reaches one further: 2147483648 is valid only with a minus. It is negated
    // in 64 bits because it does not fit an int before that.
    if (magnitude > static_cast<uint64_t>(INT32_MAX) + 1U) return std::nullopt;
    return static_cast<int>(-static_cast<int64_t>(magnitude));
  }
  if (magnitude > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
  return static_cast<int>(magnitude);
}

SettingsFile SettingsFile::Parse(std::string_view text) {
  SettingsFile file;
  // Points into m_sections, which may move its elements when it grows. Each growth below therefore
  // sets it again at once.
  Section* current = nullptr;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(start, end - start);
    // `raw` is what gets written back; `meaning` is cut down only to find the name, key and value.
    std::string_view meaning = raw;
    // A byte-order mark some editors put first is not part of the first key or section name.
    if (start == 0 && meaning.starts_with("\xEF\xBB\xBF")) meaning.remove_prefix(3);
    start = end + 1;

    meaning = Trim(meaning);
    if (meaning.starts_with('[')) {
      // For "[Recent] x" the name is "Recent" and the rest survives only in Header. Without a "]"
      // the line falls through and is treated like any other, so "[a=b" has the key "[a".
      if (const size_t close = meaning.find(']'); close != std::string_view::npos) {
        current =
            &file.m_sections.emplace_back(Section{std::string(meaning.substr(1, close - 1)), std::string(raw), {}});
        continue;
      }
    }
    // Lines before the first header go into a section with an empty name and Header, made only
    // when there is such a line.
    if (current == nullptr) current = &file.m_sections.emplace_back();
    Line line{std::string(raw), {}, {}};
    if (!meaning.starts_with(';') && !meaning.starts_with('#')) {
      if (const size_t equals = meaning.find('='); equals != std::string_view::npos) {
        line.Key = Trim(meaning.substr(0, equals));
        // With " Font = a=b " the key is "Font" and the value "a=b". A line such as "=x" has no
        // key, so its value stays empty too and lookups pass over it.
        if (!line.Key.empty()) line.Value = Trim(meaning.substr(equals + 1));
      }
    }
    current->Lines.push_back(std::move(line));
  }
  return file;
}

Result<SettingsFile> SettingsFile::Read(const std::filesystem::path& path) {
  // Non-blocking open, so that a FIFO without a writer reads as empty instead of hanging.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return SettingsFile{};
    return FileError("Cannot open file", path, errno);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return FileError("Cannot open file", path, errno);
  // Opening a folder read-only succeeds, so it has to be refused here to be reported as a file
  // that cannot be opened.
  if (S_ISDIR(info.st_mode)) return FileError("Cannot open file", path, EISDIR);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  // Back to blocking reads: a pipe whose writer is slow would otherwise fail with EAGAIN instead
  // of waiting.
  if (flags >= 0) (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

  std::string text;
  // The size is only a hint for the allocation. The loop reads until the end of the file, so a
  // file that grows or reports size 0 is still read whole.
  if (S_ISREG(info.st_mode)) text.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileError("Cannot read file", path, errno);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return Parse(text);
}

// The nameless first section has no header line to write. Each line gets a "\n", including the
// last if the file had none there; a "\r" is still part of the line's text.
std::string SettingsFile::Text() const {
  std::string text;
  for (const Section& section : m_sections) {
    if (!section.Header.empty()) text.append(section.Header).push_back('\n');
    for (const Line& line : section.Lines) text.append(line.Text).push_back('\n');
  }
  return text;
}

Result<void> SettingsFile::Write(const std::filesystem::path& path) const {
  std::error_code ec;
  const std::filesystem::path folder = path.parent_path();
  // A bare file name has no folder, and create_directories would fail on an empty path. A folder
  // that already exists is no error.
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return FileError("Cannot create file", path, ec.value());
  }
  const std::string text = Text();
  auto written =
      store::WriteFileAtomically(path.string(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!written) return Error{"Cannot create file \"" + path.string() + "\". " + written.error().message};
  return {};
}

// A later section of the same name is searched when the first lacks the key. The pointer holds
// only until lines or sections are added or removed.
const SettingsFile::Line* SettingsFile::FindKey(std::string_view section, std::string_view key) const {
  for (const Section& candidate : m_sections) {
    if (!SameName(candidate.Name, section)) continue;
    // Comments and blank lines have an empty Key; skipping them keeps a search for "" from
    // matching them.
    for (const Line& line : candidate.Lines)
      if (!line.Key.empty() && SameName(line.Key, key)) return &line;
  }
  return nullptr;
}

SettingsFile::Line* SettingsFile::FindKey(std::string_view section, std::string_view key) {
  return const_cast<Line*>(std::as_const(*this).FindKey(section, key));
}

// "key=" gives an empty string, not nullopt, so ReadString returns "" for it and the default only
// when the key is missing.
std::optional<std::string> SettingsFile::Value(std::string_view section, std::string_view key) const {
  if (const Line* line = FindKey(section, key)) return line->Value;
  return std::nullopt;
}

std::string SettingsFile::ReadString(std::string_view section, std::string_view key,
                                     const std::string& defaultValue) const {
  return Value(section, key).value_or(defaultValue);
}

int SettingsFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  const std::optional<std::string> text = Value(section, key);
  if (!text) return defaultValue;
  return ParseSettingsInteger(*text).value_or(defaultValue);
}

// The value has to be a number: "true" is none and gives the default.
bool SettingsFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void SettingsFile::WriteString(std::string_view section, std::string_view key, const std::string& value) {
  if (Line* line = FindKey(section, key)) {
    // The key keeps its spelling and the line its "\r", if it had one.
    const bool crlf = line->Text.ends_with('\r');
    line->Value = value;
    // Blanks around the "=" are dropped: setting b on "Font = a" leaves "Font=b".
    line->Text = line->Key + "=" + value + (crlf ? "\r" : "");
    return;
  }
  Line added{std::string(key) + "=" + value, std::string(key), value};
  for (Section& candidate : m_sections) {
    if (!SameName(candidate.Name, section)) continue;
    // Steps back over trailing blank lines, so the new key joins the others and the gap before the
    // next section stays. If there are only blanks, it goes right under the header.
    auto last = candidate.Lines.end();
    while (last != candidate.Lines.begin() && Trim(std::prev(last)->Text).empty()) --last;
    candidate.Lines.insert(last, std::move(added));
    return;
  }
  // A new section, set off from the one before by a blank line.
  if (!m_sections.empty()) {
    Section& previous = m_sections.back();
    // A section without lines ends in its header, so it counts as blank only if that is empty as
    // well.
    const bool endsBlank = previous.Lines.empty() ? previous.Header.empty() : Trim(previous.Lines.back().Text).empty();
    if (!endsBlank) previous.Lines.push_back(Line{});
  }
  // The nameless section can go without a header only at the very start. Anywhere else it is
  // written as "[]", or its keys would be read back as part of the section before.
  const bool leading = section.empty() && m_sections.empty();
  m_sections.push_back(
      Section{std::string(section), leading ? std::string() : "[" + std::string(section) + "]", {std::move(added)}});
}

void SettingsFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void SettingsFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void SettingsFile::Remove(std::string_view section, std::string_view key) {
  for (Section& candidate : m_sections) {
    if (!SameName(candidate.Name, section)) continue;
    // A section that loses its last key keeps its header and comments.
    std::erase_if(candidate.Lines, [key](const Line& line) { return !line.Key.empty() && SameName(line.Key, key); });
  }
}

}  // namespace orlu::shell
