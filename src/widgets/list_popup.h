// ListPopup: PopBrf, the one popup menu of the list editors of the Mission and Briefing pages:
// "Insert", "Add", "Delete", "Move Up" and "Move Down", followed by the noun of the page shown
// ("Insert Message" on the Mission page, "Insert Command" on the Briefing page). Its items and
// their keys (Ctrl+I, Ctrl+A, Ctrl+D, Ctrl+Up, Ctrl+Down) act only where their list is seen: on
// the main page the window shows, while the page says its list is shown (its tab). In a text field
// the keys keep the field's meaning, except in the list's own text field (the message text), where
// Ctrl+I, Ctrl+Up and Ctrl+Down act on the list and Ctrl+A and Ctrl+D select all and delete.
// Elsewhere the items are disabled, so their keys reach the control with the focus.
//
// How a page plugs in (the window owns the popup and lends it through EditorContext::listPopup):
//
//   context.listPopup.SetCommands(MainPage::Briefing, {QStringLiteral("Command"),
//       [this] { InsertEvent(); }, [this] { AddEvent(); }, [this] { DeleteEvent(); },
//       [this] { MoveEvent(-1); }, [this] { MoveEvent(+1); }});
//   context.listPopup.Attach(*m_lcom);    // its right-button menu is PopBrf
//
// A command left empty disables its item on that page. ListCursor (list_cursor.h) says where
// each command acts.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "shell/editor_page.h"

class QAction;
class QWidget;

namespace orlu::shell {

struct ListCommands {
  QString noun;  // "Message", "Command"
  std::function<void()> insert;
  std::function<void()> add;
  std::function<void()> remove;
  std::function<void()> moveUp;
  std::function<void()> moveDown;
  // Whether the list is shown now (its tab is the one shown); none: whenever the page is.
  std::function<bool()> shown;
  // The text field in which Ctrl+I, Ctrl+Up and Ctrl+Down act on the list.
  QPointer<QWidget> listField;
};

class ListPopup : public QObject {
  Q_OBJECT

 public:
  // The menu and its key actions belong to `window`.
  explicit ListPopup(QWidget& window);
  ~ListPopup() override;

  void SetCommands(MainPage page, ListCommands commands);
  // The window shows this main page now (XTabClick).
  void ShowPage(MainPage page);
  // The page shows another tab: the items follow.
  void Refresh() { PopBrfPopup(); }
  // The control's right-button menu is PopBrf.
  void Attach(QWidget& control);

  [[nodiscard]] QMenu& Menu() const { return *m_menu; }
  [[nodiscard]] QAction& InsertAction() const { return *m_insert; }      // XInsert
  [[nodiscard]] QAction& AddAction() const { return *m_add; }            // XAdd
  [[nodiscard]] QAction& DeleteAction() const { return *m_delete; }      // XDelete
  [[nodiscard]] QAction& MoveUpAction() const { return *m_moveUp; }      // XMoveUp
  [[nodiscard]] QAction& MoveDownAction() const { return *m_moveDown; }  // XMoveDown

 private:
  // PopBrfPopup: the captions and enabled items of the page shown.
  void PopBrfPopup();
  void Run(std::function<void()> ListCommands::*command);
  [[nodiscard]] const ListCommands* Shown() const;

  QPointer<QMenu> m_menu;
  QAction* m_insert = nullptr;
  QAction* m_add = nullptr;
  QAction* m_delete = nullptr;
  QAction* m_moveUp = nullptr;
  QAction* m_moveDown = nullptr;
  std::array<ListCommands, kMainPageCount> m_commands;
  MainPage m_page = MainPage::Group;
};

}  // namespace orlu::shell
