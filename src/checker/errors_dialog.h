// Check Mission in the editor: TErrD, the modal "Errors Found" dialog that lists the errors of the
// last check and corrects the selected ones in place, and CheckMission, the command behind the menu
// item, F10 and SBCheck that stores the pages, runs the check, shows the dialog (or says that
// nothing was found) and shows the pages again afterwards.
//
// A double click or Return on a line closes the dialog and shows the group it names on the tab
// where the problem is mended by hand; a problem of the Mission or Briefing page shows nothing more.
#pragma once

#include <QDialog>
#include <QObject>
#include <functional>
#include <optional>

#include "checker/check_problems.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace orlu::store {
class MissionStore;
}
namespace orlu::shell {
class MissionDocument;
class TXOrlu;
}  // namespace orlu::shell

namespace orlu::checker {

// The help topic of the dialog.
inline constexpr const char* kCheckHelpTopic = "XCheck";

class TErrD : public QDialog {
  Q_OBJECT

 public:
  // `problems` is the last check's list, which the dialog shows and corrects but never changes;
  // corrections go into the mission through the document, one step for each Correct.
  TErrD(const CheckProblems& problems, shell::MissionDocument& document, std::function<void()> showHelp,
        QWidget* parent = nullptr);

  // Each time the dialog opens: one ErrL line per problem, in order, each with the picture of its
  // severity, none selected; ErrCount counts the errors and the warnings; no line chosen to go to.
  void FormActivate();
  // The problem whose line was double-clicked or confirmed with Return, when that closed the dialog.
  [[nodiscard]] std::optional<TCheckProblem> ChosenProblem() const { return m_chosen; }

 signals:
  // After each Correct: how many values it changed (0 included).
  void Corrected(int values);

 public slots:
  // Corrects the problem of every selected line, first to last; the lines, the selection and the
  // list stay as they are, so a second click applies the same corrections again.
  void CorrectBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void GoToLine(int line);

  const CheckProblems& m_problems;
  shell::MissionDocument& m_document;
  QLabel* m_count = nullptr;      // ErrCount
  QListWidget* m_errL = nullptr;  // ErrL
  std::optional<TCheckProblem> m_chosen;
};

class CheckMission : public QObject {
  Q_OBJECT

 public:
  // The command works on the window's pages and shows its dialog over it.
  explicit CheckMission(shell::TXOrlu& window);
  ~CheckMission() override;

  // The dialog, built at the first check; nullptr until then.
  [[nodiscard]] TErrD* Dialog() const { return m_dialog; }

 public slots:
  // Runs the check on the mission as it stands (a field being typed into included), shows TErrD
  // when it found errors or warnings and "No common errors found" otherwise; a line chosen in the
  // dialog is shown last, by the page that holds its place. After each Correct the status line
  // says how many values changed.
  void CheckMission1Click();

 private:
  void ShowErrorPlace(const TCheckProblem& problem);

  shell::TXOrlu& m_window;
  CheckProblems m_problems;  // the last check's problems
  TErrD* m_dialog = nullptr;
};

}  // namespace orlu::checker
