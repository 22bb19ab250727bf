// TErrD and the Check Mission command.
#include "checker/errors_dialog.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/editor_font.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/modified_state.h"
#include "shell/program_icon.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "widgets/latin1.h"

// Resources of a static library must be registered by name, from outside any namespace.
static void InitCheckerResources() { Q_INIT_RESOURCE(checker); }

namespace orlu::checker {
namespace {

// The fixed client area leaves 88 pixels beside the list for the margins, the spacing and the
// button column, so a wider list narrows the buttons rather than the dialog.
constexpr int kClientWidth = 505;
constexpr int kClientHeight = 241;
constexpr int kListWidth = 417;
// The least height of a list line; FormActivate uses the font's own height when that is greater.
constexpr int kLineHeight = 13;

constexpr const char* kCaption = "Check Mission";
constexpr const char* kNothingFound = "No common errors found";

// Only a count of exactly 1 takes the singular, so the results read "0 errors", "1 error" and "2
// errors".
QString Counted(int count, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

}  // namespace

// The dialog keeps references to the problem list and the document, so both must outlive it.
// CheckMission passes its own member list and refills it at each check, which is how one dialog
// can serve many checks. The constructor leaves the list empty; FormActivate fills it.
TErrD::TErrD(const CheckProblems& problems, shell::MissionDocument& document, std::function<void()> showHelp,
             QWidget* parent)
    : QDialog(parent), m_problems(problems), m_document(document) {
  setObjectName(QStringLiteral("ErrD"));
  setWindowTitle(QStringLiteral("Errors Found"));
  setFont(shell::OwnFont(QStringLiteral("MS Sans Serif"), 11, true, QFont::SansSerif));
  // Modal to the main window only, so that the help window its Help button opens can be used.
  setWindowModality(Qt::WindowModal);

  m_count = new QLabel(this);
  m_count->setObjectName(QStringLiteral("ErrCount"));

  m_errL = new QListWidget(this);
  m_errL->setObjectName(QStringLiteral("ErrL"));
  m_errL->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_errL->setUniformItemSizes(true);
  m_errL->setFixedWidth(kListWidth);
  // Lets eventFilter see the list's key presses before the list handles them.
  m_errL->installEventFilter(this);

  auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* correct = new QPushButton(shell::ToolbarIcon(shell::ToolbarPicture::Check), QStringLiteral("Correct"), this);
  correct->setObjectName(QStringLiteral("CorrectBtn"));
  auto* help = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("HelpBtn"));

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(correct);
  buttons->addWidget(help);
  buttons->addStretch(1);
  auto* lines = new QVBoxLayout;
  lines->addWidget(m_count);
  lines->addWidget(m_errL, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(lines);
  layout->addLayout(buttons, 1);
  setFixedSize(kClientWidth, kClientHeight);

  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setObjectName(QStringLiteral("ErrDHelpKey"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(correct, &QPushButton::clicked, this, &TErrD::CorrectBtnClick);
  connect(help, &QPushButton::clicked, this, showHelp);
  connect(f1, &QShortcut::activated, this, showHelp);
  // Lines are added in the order of m_problems and are not sorted, so a line's row is also the
  // index of its problem.
  connect(m_errL, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { GoToLine(m_errL->row(item)); });
}

// Must run before each showing, because the dialog is reused: it drops the choice made last time,
// which would otherwise be taken for a new one, and rebuilds the lines from the refilled problem
// list.
void TErrD::FormActivate() {
  m_chosen.reset();
  m_errL->clear();
  const int height = std::max(kLineHeight, m_errL->fontMetrics().height());
  const QIcon errorPicture = style()->standardIcon(QStyle::SP_MessageBoxCritical);
  const QIcon warningPicture = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  int errors = 0;
  for (const TCheckProblem& problem : m_problems) {
    const bool error = problem.Level == Severity::Error;
    errors += error ? 1 : 0;
    // Naming the list as parent appends the item and gives the list ownership, so clear() above
    // deletes the lines of the previous check.
    auto* line = new QListWidgetItem(error ? errorPicture : warningPicture, shell::Latin1(problem.Text), m_errL);
    line->setSizeHint(QSize(0, height));
  }
  // Whatever is not an error counts as a warning: five problems with two errors give "2 errors, 3
  // warnings".
  const int warnings = static_cast<int>(m_problems.size()) - errors;
  m_count->setText(Counted(errors, "error", "errors") + QStringLiteral(", ") +
                   Counted(warnings, "warning", "warnings"));
  // NoUpdate makes the first line current without selecting it. Return can then go to that line at
  // once, while Correct has nothing to work on until the user selects something.
  m_errL->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  m_errL->setFocus(Qt::OtherFocusReason);
}

// Works on the selected lines inside a single document edit. Each correction sees the tables as
// the earlier ones left them, and the problem list itself is not checked again.
void TErrD::CorrectBtnClick() {
  // One click corrects as one undo step; one that changes nothing makes none.
  int values = 0;
  // The row indexes both the list widget and m_problems, so the loop is bounded by the shorter of
  // the two.
  const int lines = std::min(m_errL->count(), static_cast<int>(m_problems.size()));
  m_document.Edit({shell::DocumentChange::Kind::Mission}, tr("Correct Errors"), [&](store::MissionTables& tables) {
    for (int i = 0; i < lines; ++i) {
      if (m_errL->item(i)->isSelected()) values += CorrectProblem(tables, m_problems[static_cast<size_t>(i)]);
    }
  });
  // Sent for a count of 0 too, so that the status line also reports a click that changed nothing.
  emit Corrected(values);
}

// Ends the modal run with a choice. The problem is copied before accept(), and CheckMission1Click
// reads the copy through ChosenProblem() once the dialog has closed. A row outside the list leaves
// the dialog open.
void TErrD::GoToLine(int line) {
  if (line < 0 || line >= static_cast<int>(m_problems.size())) return;
  m_chosen = m_problems[static_cast<size_t>(line)];
  accept();
}

bool TErrD::eventFilter(QObject* watched, QEvent* event) {
  // Return on a line goes to its error; the list would otherwise pass it on to the OK button.
  if (watched == m_errL && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Without a current line the key is left to the usual handling. Otherwise returning true
    // consumes it, so it does not go on to the list.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_errL->currentRow() >= 0) {
      GoToLine(m_errL->currentRow());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Centres the dialog each time it is shown, on the screen of its parent or, without a parent, on
// the primary one. The frame rectangle is used because move() places the frame's corner, not that
// of the client area.
void TErrD::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

CheckMission::CheckMission(shell::TXOrlu& window) : QObject(&window), m_window(window) { InitCheckerResources(); }

CheckMission::~CheckMission() = default;

// Refills m_problems in place, which the dialog refers to, then runs either the message box or the
// dialog.
void CheckMission::CheckMission1Click() {
  shell::EditorContext& context = m_window.Context();
  m_problems = FindProblems(context.store.Tables());

  std::optional<TCheckProblem> chosen;
  if (m_problems.empty()) {
    QMessageBox box(QMessageBox::Information, QLatin1String(kCaption), QLatin1String(kNothingFound), QMessageBox::Ok,
                    &m_window);
    box.setObjectName(QStringLiteral("CheckMissionBox"));
    context.prompts.RunModal(box);
  } else {
    // Built once and then kept as a child of the window. The Corrected connection belongs in this
    // branch: made at every check, it would run once more per click each time.
    if (!m_dialog) {
      m_dialog = new TErrD(
          m_problems, context.document, [this] { m_window.Help().ShowTopic(QLatin1String(kCheckHelpTopic)); },
          &m_window);
      connect(m_dialog, &TErrD::Corrected, this, [this](int values) {
        if (auto* status = m_window.findChild<QLabel*>(QStringLiteral("StatusLine")))
          status->setText(values == 1 ? QStringLiteral("Correct changed 1 value")
                                      : QStringLiteral("Correct changed %1 values").arg(values));
      });
    }
    m_dialog->FormActivate();
    context.prompts.RunModal(*m_dialog);
    // Empty when the dialog was closed without choosing a line.
    chosen = m_dialog->ChosenProblem();
  }

  if (chosen) ShowErrorPlace(*chosen);
}

// Asks the pages in order, and the first that accepts the place ends the search. If none does, the
// window stays as it is.
void CheckMission::ShowErrorPlace(const TCheckProblem& problem) {
  // The page that holds the place shows it; the four common errors name a field to mend.
  for (int i = 0; i < shell::kMainPageCount; ++i) {
    const auto page = static_cast<shell::MainPage>(i);
    // ShowProblemPlace has to come before PageCommand below, because the tab passed there is the
    // one the page has just selected.
    shell::EditorPage* editorPage = m_window.Page(page);
    if (!editorPage || !editorPage->ShowProblemPlace(problem.Place, problem.Common.has_value())) continue;
    // The page has shown its tab and record; the window shows the page (unless the page shown
    // cannot be left, which says why).
    m_window.PageCommand(page, m_window.Notebook(page).currentIndex());
    return;
  }
}

}  // namespace orlu::checker
