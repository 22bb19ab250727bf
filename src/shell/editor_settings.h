// The editor's program settings and their keys in ORLU.INI: section, key, type and default of each,
// read at the moments the window needs them and written back at close (the mission of Files/Default
// and the recent files at once). Each write sets these keys in the file as it is on disk at that
// moment, so keys the program does not own survive. No Qt here; main_window.cpp turns the font
// into a QFont.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/settings_file.h"

namespace orlu::shell {

namespace settings_key {
inline constexpr std::string_view kDirectories = "Directories";
inline constexpr std::string_view kMissionDir = "MissionDir";
inline constexpr std::string_view kOptions = "Options";
inline constexpr std::string_view kUseMap = "UseMap";
inline constexpr std::string_view kAutoload = "Autoload";
inline constexpr std::string_view kKeepRecoveryCopies = "KeepRecoveryCopies";
inline constexpr std::string_view kFontName = "FontName";
inline constexpr std::string_view kFontSize = "FontSize";
inline constexpr std::string_view kFontBold = "FontBold";
inline constexpr std::string_view kFontItalic = "FontItalic";
inline constexpr std::string_view kFontUnderline = "FontUnderline";
inline constexpr std::string_view kFontStrikeOut = "FontStrikeOut";
inline constexpr std::string_view kFontColor = "FontColor";
inline constexpr std::string_view kFiles = "Files";
inline constexpr std::string_view kDefault = "Default";
inline constexpr std::string_view kRecent = "Recent";  // File1...File8
inline constexpr std::string_view kPreviewSpeed = "PreviewSpeed";
}  // namespace settings_key

// How many missions the File menu offers to reopen.
inline constexpr int kRecentFileCount = 8;

// Font sizes outside this range are not a font anyone can use; they read as the default size.
inline constexpr int kMinFontSize = 1;
inline constexpr int kMaxFontSize = 200;

// EditorFont: the main window's font.
struct EditorFontSetting {
  std::string Name = "MS Sans Serif";
  int Size = 8;  // points
  bool Bold = true;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  // red + 256 * green + 65536 * blue. Other values (an old file may hold a system colour such as
  // $80000008) are kept as they are and shown in the system's text colour.
  int Color = 0;
  bool operator==(const EditorFontSetting&) const = default;
};

// The briefing preview's speed in briefing time units per second; values outside read as the default.
inline constexpr int kDefaultPreviewSpeed = 10;
inline constexpr int kMinPreviewSpeed = 1;
inline constexpr int kMaxPreviewSpeed = 1000;

// Whether Color names an RGB colour rather than something to leave to the system.
[[nodiscard]] constexpr bool IsRgbColor(int color) { return color >= 0 && color <= 0xFFFFFF; }

// The program settings the window holds, shared with the pages by reference.
struct EditorSettings {
  // The initial folder of the Open dialog, kept as text: "c:\" stays "c:\" (the dialog falls back
  // to the home folder while the folder does not exist).
  std::string MissionDir = "c:\\";
  bool UseMap = true;  // waypoints on the map (true) or in the table (false)
  bool Autoload = false;
  bool KeepRecoveryCopies = true;  // a copy of an unsaved mission, offered back after a crash
  EditorFontSetting EditorFont;
  int PreviewSpeed = kDefaultPreviewSpeed;  // Options/PreviewSpeed
  bool operator==(const EditorSettings&) const = default;
};

// Directories/MissionDir, read when the main window is created.
[[nodiscard]] std::string ReadMissionDir(const SettingsFile& file);
// UseMap, Autoload, the EditorFont keys and PreviewSpeed, read at the window's first activation.
void ReadActivationSettings(const SettingsFile& file, EditorSettings& settings);
// Files/Default: the mission auto-loaded at start-up; empty when unset.
[[nodiscard]] std::string ReadDefaultMission(const SettingsFile& file);

// The ten keys written at every close, in this order: MissionDir, UseMap, FontName, FontSize,
// FontBold, FontItalic, FontUnderline, FontStrikeOut, FontColor, Autoload.
void WriteCloseSettings(SettingsFile& file, const EditorSettings& settings);
// Options/PreviewSpeed, written at close only when it differs from what the file holds (or its
// default while the file has none), so a user who never changes it gets no new key.
void WritePreviewSpeed(SettingsFile& file, const EditorSettings& settings);
// Files/Default, written after every successful load and Save As.
void WriteDefaultMission(SettingsFile& file, const std::string& missionFile);

// Recent/File1...File8, most recent first; keys missing or empty are skipped.
[[nodiscard]] std::vector<std::string> ReadRecentFiles(const SettingsFile& file);
// Sets File1... to the files (at most kRecentFileCount) and removes the keys past them, so a
// cleared list leaves no key behind. Written with the other keys at every write.
void WriteRecentFiles(SettingsFile& file, const std::vector<std::string>& files);

}  // namespace orlu::shell
