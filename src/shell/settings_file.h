// SettingsFile: the editor's sectioned key/value settings file (ORLU.INI) held in memory.
//
// The format is "key=value" lines under "[section]" lines. A key line splits at its first "=";
// key and value lose the blanks around them, nothing else: "c:\missions\tie" reads back as typed,
// with no escapes, and ":" is text like any other. Sections and keys match without regard to
// letter case, as they always have in this file format. Every line is kept as read (comments,
// blank lines, lines that mean nothing here, NUL bytes, lines of any length) and written back
// unchanged unless the program sets or removes its key; keys the program sets for the first time
// go to the end of their section. No Qt here: the shell's typed settings (editor_settings.h) sit
// on top.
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
  // One line of the file, without its "\n" (a "\r" before it stays part of Text).
  struct Line {
    std::string Text;  // written back as it stands
    // For a "key=value" line, the trimmed key and value; Key is empty for any other line.
    std::string Key;
    std::string Value;
  };
  struct Section {
    std::string Name;
    // The "[section]" line as read; empty only for the lines before the first section, which
    // belong to the section named "".
    std::string Header;
    std::vector<Line> Lines;
  };

  // Linear in the length of the text: one pass, no lookups while parsing.
  [[nodiscard]] static SettingsFile Parse(std::string_view text);
  // A file that does not exist reads as an empty document; one that exists but cannot be read
  // (no permission, a folder) is an error naming it.
  [[nodiscard]] static Result<SettingsFile> Read(const std::filesystem::path& path);

  [[nodiscard]] std::string Text() const;
  // Creates the file's folder when needed and replaces the file atomically, so an interrupted write
  // never leaves half a settings file.
  [[nodiscard]] Result<void> Write(const std::filesystem::path& path) const;

  // The first value of the key in the sections of that name, in file order.
  [[nodiscard]] std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       const std::string& defaultValue) const;
  // A missing key, or a value that is not a number, gives the default.
  [[nodiscard]] int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // True for any number other than 0.
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // Sets the first line of the key; without one, adds it after the last non-blank line of the
  // first section of that name, or in a new section at the end.
  void WriteString(std::string_view section, std::string_view key, const std::string& value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // 1 or 0
  // Removes every line of the key from the sections of that name.
  void Remove(std::string_view section, std::string_view key);

  [[nodiscard]] const std::vector<Section>& Sections() const { return m_sections; }

 private:
  Line* FindKey(std::string_view section, std::string_view key);
  [[nodiscard]] const Line* FindKey(std::string_view section, std::string_view key) const;

  std::vector<Section> m_sections;
};

}  // namespace orlu::shell
