// The editor's fixed texts around mission files: the application title, the window captions, the
// open and save dialogs' titles and filters, and how those dialogs are set up.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "orlu_version.h"
#include "store/result.h"

namespace orlu::shell {

inline constexpr const char* kApplicationTitle = "Orlu " ORLU_VERSION;
inline constexpr const char* kProgramVersion = ORLU_VERSION;
inline constexpr const char* kNewMissionCaption = "Orlu " ORLU_VERSION " [untitled]";
inline constexpr const char* kMissionCaptionPrefix = "Orlu - ";
inline constexpr const char* kOpenDialogTitle = "Open Mission";     // DOpen
inline constexpr const char* kSaveDialogTitle = "Save Mission As";  // DSave

// "TIE Fighter Missions" and "All files". The mission filter matches ".tie" in any letter case:
// the game ships names such as B1M1FM.TIE.
[[nodiscard]] QStringList MissionFileFilters();

// Open or save mode, the filters (the first one selected), no question about overwriting (Save As
// asks its own) and no extension added to a typed name. Qt's own dialog is used because it matches
// the filter without regard to letter case on every platform.
void ConfigureMissionFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QStringList& filters);

// Whether the editor opens the file: an existing path that is not a regular file (a FIFO, whose
// read would wait for a writer, a device, a folder) is refused as "PATH is not a regular file".
// Links are followed; a path that does not exist passes, and the load then says so.
[[nodiscard]] Result<void> CheckRegularFile(const QString& fileName);

}  // namespace orlu::shell
