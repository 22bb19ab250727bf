// What the editor's timed harnesses share: the median of many timed runs, and the largest mission
// written to a file an editor can open.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace orlu::bench {

// The median time of `runs` calls of `step`, in nanoseconds; `after` runs untimed after each.
[[nodiscard]] double MedianNanoseconds(int runs, const std::function<void()>& step,
                                       const std::function<void()>& after = {});

// The largest mission (largest_mission.h) written as LARGEST.TIE in `folder`: its path, or an
// empty string when it could not be built or written (said on standard error for `program`).
[[nodiscard]] QString WriteLargestMission(const QTemporaryDir& folder, const char* program);

}  // namespace orlu::bench
