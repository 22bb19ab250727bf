// FirstPaintReport: a benchmark aid. Once the watched window has painted itself and `ready` holds,
// it prints one line, "first-paint <CLOCK_MONOTONIC ns> <peak resident KiB>", on standard output and
// ends the event loop. The editor installs it when ORLU_REPORT_FIRST_PAINT is set; the bare window
// that start-up is measured against installs it always. Kept to Qt and the C library, so the bare
// window builds it on its own.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace orlu::shell {

class FirstPaintReport : public QObject {
 public:
  FirstPaintReport(QWidget& window, std::function<bool()> ready);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& m_window;
  std::function<bool()> m_ready;
  bool m_reported = false;
};

// The environment variable that makes the editor report its first paint.
inline constexpr const char* kReportFirstPaintVariable = "ORLU_REPORT_FIRST_PAINT";

}  // namespace orlu::shell
