// Find and References: TFindD, the non-modal dialog that lists every place whose text holds a text
// and replaces it there (Other > Find..., Ctrl+F), and TRefD, the non-modal window that lists every
// place that names the current group (Other > References, Ctrl+R). Both follow the mission while
// they are open; a double click (or Return) on a line goes to its place. FindCommands builds them
// on first use and knows how to go to a place.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "store/group_references.h"
#include "store/text_places.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace orlu::shell {
class MissionDocument;
class TXOrlu;
struct DocumentChange;
}  // namespace orlu::shell
namespace orlu::groups {
class GroupEditor;
}

namespace orlu::find {

inline constexpr const char* kFindHelpTopic = "XFind";
inline constexpr const char* kReferencesHelpTopic = "XFind#references";

class TFindD : public QDialog {
  Q_OBJECT

 public:
  TFindD(shell::MissionDocument& document, std::function<void(const store::TextPlace&)> goTo,
         std::function<void()> showHelp, QWidget* parent = nullptr);

  // The places FindList shows, in its order.
  [[nodiscard]] const std::vector<store::TextPlace>& Places() const { return m_places; }
  // FindList anew for the text, the case and the mission as they are now.
  void Refresh();

 public slots:
  // Replaces in every listed place as one step, or refuses naming the places it would not fit.
  void ReplaceAllBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GoToRow(int row);

  shell::MissionDocument& m_document;
  std::function<void(const store::TextPlace&)> m_goTo;
  QLineEdit* m_find = nullptr;     // FindText
  QLineEdit* m_replace = nullptr;  // ReplaceText
  QCheckBox* m_case = nullptr;     // MatchCase
  QListWidget* m_list = nullptr;   // FindList
  QLabel* m_status = nullptr;      // FindStatus
  std::vector<store::TextPlace> m_places;
};

class TRefD : public QDialog {
  Q_OBJECT

 public:
  TRefD(shell::MissionDocument& document, std::function<int()> currentGroup,
        std::function<void(const store::GroupReference&)> goTo, std::function<void()> showHelp,
        QWidget* parent = nullptr);

  [[nodiscard]] const std::vector<store::GroupReference>& References() const { return m_references; }
  // RefList anew for the current group and the mission as they are now.
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GoToRow(int row);

  shell::MissionDocument& m_document;
  std::function<int()> m_currentGroup;
  std::function<void(const store::GroupReference&)> m_goTo;
  QLabel* m_caption = nullptr;    // RefGroup
  QListWidget* m_list = nullptr;  // RefList
  std::vector<store::GroupReference> m_references;
};

// The two commands of the Other menu and the way to each place.
class FindCommands : public QObject {
  Q_OBJECT

 public:
  FindCommands(shell::TXOrlu& window, groups::GroupEditor& groups);

  void Find1Click();
  void References1Click();

  // Built on first use.
  [[nodiscard]] TFindD* FindDialog() const { return m_find; }
  [[nodiscard]] TRefD* ReferencesWindow() const { return m_references; }

  void GoToText(const store::TextPlace& place);
  void GoToReference(const store::GroupReference& reference);

 private:
  void GoToGroup(int k, int tab);
  // The Mission page at `tab`, its place changed by `adjust` ({goal set, message, completion pair}).
  void GoToMission(int tab, const std::function<void(std::vector<int>&)>& adjust);
  void FocusField(const QString& name);

  shell::TXOrlu& m_window;
  groups::GroupEditor& m_groups;
  QPointer<TFindD> m_find;
  QPointer<TRefD> m_references;
};

}  // namespace orlu::find
