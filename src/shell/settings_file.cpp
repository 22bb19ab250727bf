// SettingsFile: parsing with inih, lookups, and the atomic write.
#include "shell/settings_file.h"

#include <ini.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>
#include <system_error>

#include "store/file_io.h"

namespace orlu::shell {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

Error FileError(const char* what, const std::filesystem::path& path, int error) {
  return Error{std::string(what) + " \"" + path.string() + "\". " + std::strerror(error)};
}

// Debian's inih takes its options at run time. The file format has no continuation lines and no
// comments after a value ("c:\a ;b" is a folder name), and a path may be longer than inih's default
// line of 200 characters, so the line buffer lives on the heap and grows.
void ConfigureInih() {
  ini_allow_multiline = false;
  ini_allow_inline_comments = false;
  ini_use_stack = false;
  ini_allow_realloc = true;
  ini_max_line = 1 << 16;
}

}  // namespace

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
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (base == 16) {
    if (magnitude > UINT32_MAX) return std::nullopt;
    auto bits = static_cast<uint32_t>(magnitude);
    if (negative) bits = ~bits + 1U;
    return static_cast<int32_t>(bits);
  }
  if (negative) {
    if (magnitude > static_cast<uint64_t>(INT32_MAX) + 1U) return std::nullopt;
    return static_cast<int>(-static_cast<int64_t>(magnitude));
  }
  if (magnitude > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
  return static_cast<int>(magnitude);
}

SettingsFile SettingsFile::Parse(const std::string& text) {
  SettingsFile file;
  ConfigureInih();
  const auto handler = [](void* user, const char* section, const char* name, const char* value) -> int {
    static_cast<SettingsFile*>(user)->Add(section, name, value);
    return 1;
  };
  // The return value only names the first line inih skipped; skipped lines are not an error here.
  (void)ini_parse_string(text.c_str(), handler, &file);
  return file;
}

Result<SettingsFile> SettingsFile::Read(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return SettingsFile{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileError("Cannot open file", path, errno);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return FileError("Cannot read file", path, errno);
  return Parse(text.str());
}

std::string SettingsFile::Text() const {
  std::string text;
  for (const Section& section : m_sections) {
    if (!text.empty()) text += '\n';
    if (!section.Name.empty() || &section != &m_sections.front()) text += "[" + section.Name + "]\n";
    for (const Entry& entry : section.Entries) text += entry.Key + "=" + entry.Value + "\n";
  }
  return text;
}

Result<void> SettingsFile::Write(const std::filesystem::path& path) const {
  std::error_code ec;
  const std::filesystem::path folder = path.parent_path();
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

SettingsFile::Section* SettingsFile::FindSection(std::string_view name) {
  for (Section& section : m_sections)
    if (SameName(section.Name, name)) return &section;
  return nullptr;
}

const SettingsFile::Section* SettingsFile::FindSection(std::string_view name) const {
  for (const Section& section : m_sections)
    if (SameName(section.Name, name)) return &section;
  return nullptr;
}

void SettingsFile::Add(std::string_view section, std::string_view key, std::string_view value) {
  Section* target = FindSection(section);
  if (target == nullptr) target = &m_sections.emplace_back(Section{std::string(section), {}});
  target->Entries.push_back(Entry{std::string(key), std::string(value)});
}

std::optional<std::string> SettingsFile::Value(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return std::nullopt;
  for (const Entry& entry : found->Entries)
    if (SameName(entry.Key, key)) return entry.Value;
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

bool SettingsFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void SettingsFile::WriteString(std::string_view section, std::string_view key, const std::string& value) {
  Section* target = FindSection(section);
  if (target == nullptr) target = &m_sections.emplace_back(Section{std::string(section), {}});
  for (Entry& entry : target->Entries) {
    if (SameName(entry.Key, key)) {
      entry.Value = value;
      return;
    }
  }
  target->Entries.push_back(Entry{std::string(key), value});
}

void SettingsFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void SettingsFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace orlu::shell
