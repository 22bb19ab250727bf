// Reading and writing the program settings' keys.
#include "shell/editor_settings.h"

namespace orlu::shell {

namespace key = settings_key;

namespace {
// An out-of-range speed is replaced by the default, not clamped to the nearer limit: 1001 in the
// file gives 10, not 1000. Loading and WritePreviewSpeed both read through here, so they agree on
// what the file says.
int ReadPreviewSpeed(const SettingsFile& file) {
  const int speed = file.ReadInteger(key::kOptions, key::kPreviewSpeed, kDefaultPreviewSpeed);
  return speed >= kMinPreviewSpeed && speed <= kMaxPreviewSpeed ? speed : kDefaultPreviewSpeed;
}
}  // namespace

// The fallback comes from a fresh EditorSettings, which keeps the default folder defined in one
// place, the struct's initialiser.
std::string ReadMissionDir(const SettingsFile& file) {
  return file.ReadString(key::kDirectories, key::kMissionDir, EditorSettings{}.MissionDir);
}

// A missing key falls back to the struct's defaults, not to what `settings` held before the call,
// so earlier values do not survive it. MissionDir is left alone, since ReadMissionDir reads it
// separately.
void ReadActivationSettings(const SettingsFile& file, EditorSettings& settings) {
  const EditorSettings defaults;
  settings.UseMap = file.ReadBool(key::kOptions, key::kUseMap, defaults.UseMap);
  settings.Autoload = file.ReadBool(key::kOptions, key::kAutoload, defaults.Autoload);
  settings.KeepRecoveryCopies = file.ReadBool(key::kOptions, key::kKeepRecoveryCopies, defaults.KeepRecoveryCopies);

  const EditorFontSetting& font = defaults.EditorFont;
  EditorFontSetting& read = settings.EditorFont;
  read.Name = file.ReadString(key::kOptions, key::kFontName, font.Name);
  read.Size = file.ReadInteger(key::kOptions, key::kFontSize, font.Size);
  // A stored size of 0 or 201 becomes 8 here, and WriteCloseSettings later writes that 8 back to
  // the file.
  if (read.Size < kMinFontSize || read.Size > kMaxFontSize) read.Size = font.Size;
  read.Bold = file.ReadBool(key::kOptions, key::kFontBold, font.Bold);
  read.Italic = file.ReadBool(key::kOptions, key::kFontItalic, font.Italic);
  read.Underline = file.ReadBool(key::kOptions, key::kFontUnderline, font.Underline);
  read.StrikeOut = file.ReadBool(key::kOptions, key::kFontStrikeOut, font.StrikeOut);
  read.Color = file.ReadInteger(key::kOptions, key::kFontColor, font.Color);
  settings.PreviewSpeed = ReadPreviewSpeed(file);
}

std::string ReadDefaultMission(const SettingsFile& file) { return file.ReadString(key::kFiles, key::kDefault, ""); }

// The ten keys are written without comparing them with the file, so `settings` must already have
// been filled by the read functions; otherwise plain defaults would replace the user's stored
// values.
void WriteCloseSettings(SettingsFile& file, const EditorSettings& settings) {
  const EditorFontSetting& font = settings.EditorFont;
  file.WriteString(key::kDirectories, key::kMissionDir, settings.MissionDir);
  file.WriteBool(key::kOptions, key::kUseMap, settings.UseMap);
  file.WriteString(key::kOptions, key::kFontName, font.Name);
  file.WriteInteger(key::kOptions, key::kFontSize, font.Size);
  file.WriteBool(key::kOptions, key::kFontBold, font.Bold);
  file.WriteBool(key::kOptions, key::kFontItalic, font.Italic);
  file.WriteBool(key::kOptions, key::kFontUnderline, font.Underline);
  file.WriteBool(key::kOptions, key::kFontStrikeOut, font.StrikeOut);
  file.WriteInteger(key::kOptions, key::kFontColor, font.Color);
  file.WriteBool(key::kOptions, key::kAutoload, settings.Autoload);
  // Written once it differs from what the file says (on when absent), so that a file of the ten
  // keys stays one.
  if (file.ReadBool(key::kOptions, key::kKeepRecoveryCopies, EditorSettings{}.KeepRecoveryCopies) !=
      settings.KeepRecoveryCopies)
    file.WriteBool(key::kOptions, key::kKeepRecoveryCopies, settings.KeepRecoveryCopies);
}

void WritePreviewSpeed(SettingsFile& file, const EditorSettings& settings) {
  // The comparison uses the checked value, not the raw one: with 5000 in the file and a setting of
  // 10, both sides are 10 and the key stays as it is.
  if (ReadPreviewSpeed(file) != settings.PreviewSpeed)
    file.WriteInteger(key::kOptions, key::kPreviewSpeed, settings.PreviewSpeed);
}

void WriteDefaultMission(SettingsFile& file, const std::string& missionFile) {
  file.WriteString(key::kFiles, key::kDefault, missionFile);
}

namespace {
// Indexes count from 0 and keys from 1: index 0 is File1, index 7 is File8.
std::string RecentKey(int index) { return "File" + std::to_string(index + 1); }
}  // namespace

// Gaps close up while the order is kept: with only File1 and File3 set, the result has two
// entries, and the next WriteRecentFiles stores them as File1 and File2.
std::vector<std::string> ReadRecentFiles(const SettingsFile& file) {
  std::vector<std::string> files;
  for (int i = 0; i < kRecentFileCount; ++i) {
    std::string name = file.ReadString(key::kRecent, RecentKey(i), "");
    if (!name.empty()) files.push_back(std::move(name));
  }
  return files;
}

// The loop runs over the key slots, not the list: three files set File1 to File3 and remove File4
// to File8, while entries beyond the eighth are ignored.
void WriteRecentFiles(SettingsFile& file, const std::vector<std::string>& files) {
  for (int i = 0; i < kRecentFileCount; ++i) {
    if (i < static_cast<int>(files.size())) {
      file.WriteString(key::kRecent, RecentKey(i), files[i]);
    } else {
      file.Remove(key::kRecent, RecentKey(i));
    }
  }
}

}  // namespace orlu::shell
