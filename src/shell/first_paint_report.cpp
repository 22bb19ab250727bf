// FirstPaintReport: the first paint's time and the peak memory until then.
#include "shell/first_paint_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace orlu::shell {
namespace {

long long MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// VmHWM of /proc/self/status: the largest resident set so far, in KiB; 0 where there is none.
long long PeakResidentKib() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  long long peak = 0;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmHWM: %lld kB", &peak) == 1) break;
  }
  std::fclose(status);
  return peak;
}

}  // namespace

FirstPaintReport::FirstPaintReport(QWidget& window, std::function<bool()> ready)
    : QObject(&window), m_window(window), m_ready(std::move(ready)) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event) {
  // A paint of any widget of the window: the paints of one update run in one go, and the report
  // waits for the event loop, so the whole frame is painted and flushed by then.
  if (!m_reported && event->type() == QEvent::Paint && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == &m_window && m_ready()) {
    m_reported = true;
    QTimer::singleShot(0, this, [] {
      const long long painted = MonotonicNanoseconds();
      std::printf("first-paint %lld %lld\n", painted, PeakResidentKib());
      std::fflush(stdout);
      QCoreApplication::quit();
    });
  }
  return false;
}

}  // namespace orlu::shell
