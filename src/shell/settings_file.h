// SettingsFile: the editor's sectioned key/value settings file (ORLU.INI) held in memory.
//
// Values are plain text exactly as written: "c:\missions\tie" reads back as typed, with no escapes.
// Sections and keys match without regard to letter case, as they always have in this file format.
// Every section and key read, known to the program or not, is written back in its place; keys the
// program sets for the first time go to the end of their section. No Qt here: the shell's typed
// settings (editor_settings.h) sit on top.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/result.h"

namespace orlu::shell {

// A settings number: optional sign, then decimal digits, or hexadecimal digits after "0x" or "$".
// Hexadecimal may use all 32 bits ("$FFFFFFFF" is -1); decimal must fit a 32-bit integer.
// Anything else, including surrounding text, is not a number.
[[nodiscard]] std::optional<int> ParseSettingsInteger(std::string_view text);

class SettingsFile {
 public:
  struct Entry {
    std::string Key;
    std::string Value;
  };
  struct Section {
    std::string Name;
    std::vector<Entry> Entries;
  };

  // Lines that are neither a "[section]", a "key=value" pair nor a ';' or '#' comment are skipped;
  // comments are not kept. Text before the first section belongs to the section named "".
  [[nodiscard]] static SettingsFile Parse(const std::string& text);
  // A file that does not exist reads as an empty document; one that cannot be read is an error.
  [[nodiscard]] static Result<SettingsFile> Read(const std::filesystem::path& path);

  [[nodiscard]] std::string Text() const;
  // Creates the file's folder when needed and replaces the file atomically, so an interrupted write
  // never leaves half a settings file.
  [[nodiscard]] Result<void> Write(const std::filesystem::path& path) const;

  // The first value of the key in the first section of that name.
  [[nodiscard]] std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       const std::string& defaultValue) const;
  // A missing key, or a value that is not a number, gives the default.
  [[nodiscard]] int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // True for any number other than 0.
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  void WriteString(std::string_view section, std::string_view key, const std::string& value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // 1 or 0

  [[nodiscard]] const std::vector<Section>& Sections() const { return m_sections; }

 private:
  Section* FindSection(std::string_view name);
  [[nodiscard]] const Section* FindSection(std::string_view name) const;
  void Add(std::string_view section, std::string_view key, std::string_view value);  // parsing: appends

  std::vector<Section> m_sections;
};

}  // namespace orlu::shell
