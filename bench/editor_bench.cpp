// The editor's timed harnesses' shared pieces.
#include "editor_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "largest_mission.h"

namespace orlu::bench {

// Sorts the times of all runs and takes the middle one, so a few slow runs barely move the result.
// `runs` must be at least 1, as the middle element is read without a check.
double MedianNanoseconds(int runs, const std::function<void()>& step, const std::function<void()>& after) {
  std::vector<qint64> times;
  times.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    step();
    times.push_back(timer.nsecsElapsed());
    // An empty std::function, the default, would throw if called.
    if (after) after();
  }
  std::sort(times.begin(), times.end());
  // For an even count this is the upper of the two middle times: 200 runs give index 100, the
  // 101st shortest.
  return static_cast<double>(times[times.size() / 2]);
}

QString WriteLargestMission(const QTemporaryDir& folder, const char* program) {
  const auto mission = MakeLargestMission();
  if (!folder.isValid() || !mission.ok()) {
    std::fprintf(stderr, "%s: cannot build the largest mission\n", program);
    return {};
  }
  const QString file = folder.filePath(QStringLiteral("LARGEST.TIE"));
  QFile out(file);
  // A short write counts as a failure too, not just an error.
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(reinterpret_cast<const char*>(mission->data()), static_cast<qint64>(mission->size())) !=
          static_cast<qint64>(mission->size())) {
    std::fprintf(stderr, "%s: cannot write %s\n", program, qPrintable(file));
    return {};
  }
  // `out` closes as it leaves scope here, which flushes its buffer before the caller opens the
  // path.
  return file;
}

bool LargestMissionEditor::Open(const char* program) {
  const QString file = WriteLargestMission(folder, program);
  if (file.isEmpty()) return false;
  // `window` is the last member, so it is destroyed before the store, the prompts and the folder
  // it was given.
  window =
      std::make_unique<shell::TXOrlu>(store, vocabulary, prompts,
                                      shell::StartOptions{folder.filePath(QStringLiteral("ORLU.INI")).toStdString(),
                                                          {file},
                                                          folder.filePath(QStringLiteral("recovery")).toStdString()});
  window->resize(800, 600);
  window->show();
  window->FormActivate();
  // Handles the events already pending, so that they do not fall into the first timed run.
  QApplication::processEvents();
  // The group count tells whether the mission loaded: it has 51 groups.
  if (store.Tables().GroupCount > 0) return true;
  std::fprintf(stderr, "%s: the largest mission did not open\n", program);
  return false;
}

}  // namespace orlu::bench
