// Check Mission in the editor: TErrD, the modal "Errors Found" dialog that lists the errors of the
// last check and corrects the selected ones in place, and CheckMission, the command behind the menu
// item, F10 and SBCheck that stores the pages, runs the check, shows the dialog (or says that
// nothing was found) and shows the pages again afterwards.
//
// A double click or Return on a line closes the dialog and shows the group it names on the page
// where the error is mended by hand.
#pragma once

#include <QDialog>
#include <QObject>
#include <functional>
#include <optional>

#include "checker/mission_check.h"

class QListWidget;
class QPushButton;

namespace orlu::store {
class MissionStore;
}
namespace orlu::shell {
class ModifiedState;
class TXOrlu;
}  // namespace orlu::shell

namespace orlu::checker {

// The help topic of the dialog.
inline constexpr const char* kCheckHelpTopic = "XCheck";

class TErrD : public QDialog {
  Q_OBJECT

 public:
  // `errors` is the last check's list, which the dialog shows and corrects but never changes;
  // corrections go into the store's tables and mark the mission changed when they change a value.
  TErrD(const CheckErrors& errors, store::MissionStore& store, shell::ModifiedState& modified,
        std::function<void()> showHelp, QWidget* parent = nullptr);

  // Each time the dialog opens: one ErrL line per error, in order, none selected; no line chosen
  // to go to.
  void FormActivate();
  // The error whose line was double-clicked or confirmed with Return, when that closed the dialog.
  [[nodiscard]] std::optional<TCheckError> ChosenError() const { return m_chosen; }

 public slots:
  // Corrects the error of every selected line, first to last; the lines, the selection and the
  // list stay as they are, so a second click applies the same corrections again.
  void CorrectBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void GoToLine(int line);

  const CheckErrors& m_errors;
  store::MissionStore& m_store;
  shell::ModifiedState& m_modified;
  QListWidget* m_errL = nullptr;  // ErrL
  std::optional<TCheckError> m_chosen;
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
  // Stores the pages (a failure is shown and nothing is checked), runs the check, shows TErrD when
  // it found errors and "No common errors found" otherwise, then loads the group pages again so
  // that corrections are shown; a line chosen in the dialog is shown last.
  void CheckMission1Click();

 private:
  void ShowErrorPlace(const TCheckError& error);

  shell::TXOrlu& m_window;
  CheckErrors m_errors;  // CheckErrors: the last check's errors
  TErrD* m_dialog = nullptr;
};

}  // namespace orlu::checker
