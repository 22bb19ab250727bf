// What the editor's timed harnesses share: the median of many timed runs, and the largest mission
// written to a file an editor can open.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "shell/dialog_prompts.h"
#include "shell/main_window.h"
#include "store/mission_store.h"
#include "vocabulary/vocabulary.h"

namespace orlu::bench {

// The median time of `runs` calls of `step`, in nanoseconds; `after` runs untimed after each.
[[nodiscard]] double MedianNanoseconds(int runs, const std::function<void()>& step,
                                       const std::function<void()>& after = {});

// The largest mission (largest_mission.h) written as LARGEST.TIE in `folder`: its path, or an
// empty string when it could not be built or written (said on standard error for `program`).
[[nodiscard]] QString WriteLargestMission(const QTemporaryDir& folder, const char* program);

// The editor's window, shown offscreen with the largest mission open, its settings and recovery
// copies in a temporary folder of its own. `Open` says on standard error why it could not.
struct LargestMissionEditor {
  QTemporaryDir folder;
  store::MissionStore store;
  vocabulary::Vocabulary vocabulary;
  shell::DialogPrompts prompts;
  std::unique_ptr<shell::TXOrlu> window;

  [[nodiscard]] bool Open(const char* program);
};

}  // namespace orlu::bench
