// QuietControls: the controls of a page whose change signals its load step silences, so that
// filling them from the mission runs none of their edit handlers. Every page keeps one: it adds
// its controls once when it builds them and holds the blockers Silence returns while it loads.
//
//   m_quiet.Add(*m_edit);                      // when the control is built
//   const auto silenced = m_quiet.Silence();   // in the load step, before filling the controls
#pragma once

#include <QObject>
#include <QPointer>
#include <QSignalBlocker>
#include <vector>

namespace orlu::shell {

class QuietControls {
 public:
  void Add(QObject& control) { m_controls.emplace_back(&control); }
  // One blocker per control still alive; the signals flow again when the blockers go.
  [[nodiscard]] std::vector<QSignalBlocker> Silence() const {
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(m_controls.size());
    for (const QPointer<QObject>& control : m_controls)
      if (control) blockers.emplace_back(control.data());
    return blockers;
  }

 private:
  std::vector<QPointer<QObject>> m_controls;
};

}  // namespace orlu::shell
