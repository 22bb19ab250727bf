// ListPopup.
#include "widgets/list_popup.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include "shell/modified_state.h"
#include "shell/shortcuts.h"

namespace orlu::shell {

// Serves several pages with one set of five actions, each page having its own slot of callbacks.
// PopBrfPopup recomputes captions and enabled states when the page, its commands or the focus
// changes and before the menu opens. Run looks the callback up again when an action is triggered.
// Both go through Shown, so the actions follow the page shown at that moment.
ListPopup::ListPopup(QWidget& window) : m_menu(new QMenu(&window)) {
  m_menu->setObjectName(QStringLiteral("PopBrf"));
  auto item = [&](const char* name, const char* verb, std::function<void()> ListCommands::*command) {
    QAction* action = m_menu->addAction(QString::fromLatin1(verb));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(ShortcutOf(name));
    action->setShortcutContext(Qt::WindowShortcut);
    // The bare verb is kept apart from the text, which PopBrfPopup rewrites; building on the text
    // would give "Insert Message Message".
    action->setProperty("verb", QString::fromLatin1(verb));
    // Captures which member to call, not the callback itself, so SetCommands can replace a page's
    // commands without reconnecting.
    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
    // Belonging to the window as well as the menu lets the shortcut work while the menu is closed.
    window.addAction(action);
    return action;
  };
  m_insert = item("XInsert", "Insert", &ListCommands::insert);
  m_add = item("XAdd", "Add", &ListCommands::add);
  m_delete = item("XDelete", "Delete", &ListCommands::remove);
  m_menu->addSeparator();
  m_moveUp = item("XMoveUp", "Move Up", &ListCommands::moveUp);
  m_moveDown = item("XMoveDown", "Move Down", &ListCommands::moveDown);
  connect(m_menu, &QMenu::aboutToShow, this, &ListPopup::PopBrfPopup);
  // Which keys act depends on the field with the focus.
  connect(qApp, &QApplication::focusChanged, this, [this] { PopBrfPopup(); });
  PopBrfPopup();
}

// The window is the menu's parent and may have deleted it already; the QPointer is then null and
// the delete does nothing.
ListPopup::~ListPopup() { delete m_menu; }

void ListPopup::SetCommands(MainPage page, ListCommands commands) {
  m_commands[static_cast<size_t>(page)] = std::move(commands);
  PopBrfPopup();
}

void ListPopup::ShowPage(MainPage page) {
  m_page = page;
  PopBrfPopup();
}

void ListPopup::Attach(QWidget& control) {
  control.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&control, &QWidget::customContextMenuRequested, this,
          [this, &control](const QPoint& at) { m_menu->popup(control.mapToGlobal(at)); });
}

// Null when the page's slot is unset, which an empty noun marks, or when the page says its list is
// hidden. Without a shown callback the list counts as shown.
const ListCommands* ListPopup::Shown() const {
  const ListCommands& commands = m_commands[static_cast<size_t>(m_page)];
  if (commands.noun.isEmpty()) return nullptr;
  if (commands.shown && !commands.shown()) return nullptr;
  return &commands;
}

void ListPopup::PopBrfPopup() {
  const ListCommands* shown = Shown();
  const std::array<std::pair<QAction*, std::function<void()> ListCommands::*>, 5> items = {{
      {m_insert, &ListCommands::insert},
      {m_add, &ListCommands::add},
      {m_delete, &ListCommands::remove},
      {m_moveUp, &ListCommands::moveUp},
      {m_moveDown, &ListCommands::moveDown},
  }};
  // In a text field the keys are the field's; in the list's own field only the three that mean
  // nothing to a line of text act on the list.
  const QWidget* focus = QApplication::focusWidget();
  // The focus may be on a child inside a text field, so its parent is asked too.
  const bool inField = IsTextField(focus) || (focus && focus->parentWidget() && IsTextField(focus->parentWidget()));
  const bool inListField =
      shown && shown->listField && (focus == shown->listField || shown->listField->isAncestorOf(focus));
  for (const auto& [action, command] : items) {
    const QString verb = action->property("verb").toString();
    action->setText(shown ? verb + QLatin1Char(' ') + shown->noun : verb);
    const bool fieldKey = action == m_add || action == m_delete;
    const bool keyAllowed = !inField || (inListField && !fieldKey);
    action->setEnabled(shown && static_cast<bool>(shown->*command) && keyAllowed);
  }
}

void ListPopup::Run(std::function<void()> ListCommands::*command) {
  const ListCommands* shown = Shown();
  // A list can be hidden without a Refresh, leaving its action enabled; asking again makes such a
  // trigger do nothing.
  if (shown && shown->*command) (shown->*command)();
}

}  // namespace orlu::shell
