// BriefingPage; see briefing_page.h.
#include "briefing/briefing_page.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "briefing/question_text.h"
#include "shell/editor_font.h"
#include "shell/modified_state.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "vocabulary/naming.h"
#include "vocabulary/vocabulary.h"
#include "widgets/choice_button.h"
#include "widgets/choice_popup.h"
#include "widgets/latin1.h"
#include "widgets/limited_edit.h"
#include "widgets/list_popup.h"
#include "widgets/waypoint_text.h"

// Resources of a static library must be registered by name, from outside any namespace.
static void InitBriefingResources() { Q_INIT_RESOURCE(briefing); }

namespace orlu::briefing {

namespace L = store::layout;
using shell::Latin1;
using shell::ToLatin1;

namespace {

constexpr int kMaxTime = 32767;

QFont ListFont() { return shell::OwnFont(QStringLiteral("Courier"), 13, false, QFont::TypeWriter); }

QLabel* Label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QLineEdit* CoordinateEdit(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaximumWidth(80);
  return edit;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Small controls

ValuePanel::ValuePanel(const QString& objectName, QWidget* parent) : QLabel(parent) {
  setObjectName(objectName);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setMinimumWidth(160);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ValuePanel::SetValue(const QString& text, int value) {
  setText(text);
  m_value = value;
}

StepButtons::StepButtons(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const auto& [suffix, arrow, delta] :
       {std::tuple{"Up", Qt::UpArrow, +1}, std::tuple{"Down", Qt::DownArrow, -1}}) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName + QLatin1String(suffix));
    button->setArrowType(arrow);
    button->setFixedSize(18, 11);
    connect(button, &QToolButton::clicked, this, [this, delta = delta] { emit Stepped(delta); });
    layout->addWidget(button);
  }
}

TextRows::TextRows(const QString& objectName, int typedLimit, QWidget* parent) : QWidget(parent), m_limit(typedLimit) {
  setObjectName(objectName);
  auto* grid = new QGridLayout(this);
  grid->setColumnStretch(1, 1);
  for (int i = 0; i < L::kTagCount; ++i) {
    auto* number = new QLabel(QString::number(i), this);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new groups::LimitedEdit(objectName + QString::number(i), typedLimit, this);
    row->installEventFilter(this);
    connect(row, &QLineEdit::textEdited, this, &TextRows::Edited);
    connect(row, &QLineEdit::editingFinished, this, [this, i] {
      const auto& edit = Row(i);
      if (Changed(i) && edit.text().size() > m_limit) emit TooLongLeft(i);
    });
    grid->addWidget(number, i, 0);
    grid->addWidget(row, i, 1);
    m_rows[static_cast<size_t>(i)] = row;
  }
}

void TextRows::Show(const std::array<std::string, L::kTagCount>& stored) {
  m_stored = stored;
  for (int i = 0; i < L::kTagCount; ++i) {
    const QSignalBlocker quiet(m_rows[static_cast<size_t>(i)]);
    m_rows[static_cast<size_t>(i)]->SetStoredText(Latin1(stored[static_cast<size_t>(i)]));
  }
}

std::array<std::string, L::kTagCount> TextRows::Texts() const {
  std::array<std::string, L::kTagCount> texts{};
  for (int i = 0; i < L::kTagCount; ++i) texts[static_cast<size_t>(i)] = ToLatin1(Row(i).text());
  return texts;
}

bool TextRows::Changed(int slot) const { return ToLatin1(Row(slot).text()) != m_stored[static_cast<size_t>(slot)]; }

int TextRows::FirstTooLong() const {
  for (int i = 0; i < L::kTagCount; ++i)
    if (Changed(i) && Row(i).text().size() > m_limit) return i;
  return -1;
}

void TextRows::Taken() { m_stored = Texts(); }

bool TextRows::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    for (int i = 0; i < L::kTagCount; ++i) {
      if (watched == m_rows[static_cast<size_t>(i)]) {
        m_rows[static_cast<size_t>(i)]->SetStoredText(Latin1(m_stored[static_cast<size_t>(i)]));
        emit Restored();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Building

namespace {

// The names of the steps made in the page's controls, where their own labels do not name them.
constexpr shell::StepName kStepNames[] = {
    {"SLength", "Briefing Length"}, {"ST", "Command Time"},  {"BCom", "Command"},    {"Stag", "Tag"},
    {"STX", "Tag Position"},        {"STY", "Tag Position"}, {"BCol", "Tag Colour"}, {"Smsg", "Briefing Text"},
    {"SX", "Map Position"},         {"SY", "Map Position"},  {"BPGrp", "Group"},     {"MTag", "Tag Text"},
    {"MMess", "Briefing Message"},  {"EA", "Question Text"},
};

}  // namespace

BriefingPage::BriefingPage(shell::EditorContext& context, QTabWidget& notebook, PreviewLink preview)
    : m_context(context), m_notebook(notebook), m_preview(std::move(preview)) {
  InitBriefingResources();  // the help topics, reachable before the page is built
  m_context.listPopup.SetCommands(shell::MainPage::Briefing,
                                  {QStringLiteral("Command"), [this] { InsertEvent(); }, [this] { AddEvent(); },
                                   [this] { DeleteEvent(); }, [this] { MoveEvent(-1); }, [this] { MoveEvent(+1); }});
}

BriefingPage::~BriefingPage() = default;

void BriefingPage::PageShown() {
  if (m_built) {
    // Left, the page stored its controls; the group commands may since have renumbered or renamed
    // the groups the highlights name, so the lines and the event shown come from the tables again.
    const shell::KeepModifiedFlag keep(m_context.modified);
    const auto silenced = m_quiet.Silence();
    RefreshListLines();
    ShowEvent(m_cursor.Current());
    return;
  }
  Build();
  LoadPage();
}

Result<void> BriefingPage::PageLeft() { return StorePage(); }

void BriefingPage::Build() {
  if (m_built) return;
  m_built = true;
  QTabWidget& notebook = m_notebook;
  BuildCommands(*notebook.widget(static_cast<int>(BriefingTab::Commands)));

  for (auto [tab, rows, name, limit] : {std::tuple{BriefingTab::Tags, &m_mtag, "MTag", L::kTagCapacity},
                                        std::tuple{BriefingTab::Messages, &m_mmess, "MMess", L::kStringCapacity}}) {
    QWidget& page = *notebook.widget(static_cast<int>(tab));
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&page);
    scroll->setObjectName(QLatin1String(name) + QLatin1String("Scroll"));
    scroll->setWidgetResizable(true);
    *rows = new TextRows(QLatin1String(name), limit, scroll);
    scroll->setWidget(*rows);
    layout->addWidget(scroll);
    TextRows* r = *rows;
    connect(r, &TextRows::Edited, &m_context.modified, &shell::ModifiedState::chg);
    connect(r, &TextRows::Edited, this, &BriefingPage::PreviewChanged);
    connect(r, &TextRows::Restored, this, &BriefingPage::PreviewChanged);
    connect(r, &TextRows::TooLongLeft, this, [this, r](int slot) { RefuseTooLong(*r, slot); });
  }

  BuildQuestions(*notebook.widget(static_cast<int>(BriefingTab::Questions)));
  m_tab = notebook.currentIndex();
  connect(&notebook, &QTabWidget::currentChanged, this, &BriefingPage::XTabBrfChange);
  for (int i = 0; i < notebook.count(); ++i) shell::NameSteps(*notebook.widget(i), kStepNames);
}

void BriefingPage::BuildCommands(QWidget& tab) {
  auto* layout = new QVBoxLayout(&tab);

  // The briefing's length beside the list.
  auto* lengthRow = new QHBoxLayout;
  auto* lengthLabel = Label(QStringLiteral("Length:"), &tab);
  lengthLabel->setObjectName(QStringLiteral("LLength"));
  m_length = new QSpinBox(&tab);
  m_length->setObjectName(QStringLiteral("SLength"));
  m_length->setRange(0, kMaxTime);
  m_length->setSingleStep(10);
  m_length->setKeyboardTracking(false);
  lengthLabel->setBuddy(m_length);
  lengthRow->addWidget(lengthLabel);
  lengthRow->addWidget(m_length);
  lengthRow->addStretch(1);
  layout->addLayout(lengthRow);

  m_lcom = new QListWidget(&tab);
  m_lcom->setObjectName(QStringLiteral("LCom"));
  m_lcom->setFont(ListFont());
  m_lcom->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(m_lcom, 1);
  auto* previewButton = new QPushButton(QStringLiteral("Preview"), &tab);
  previewButton->setObjectName(QStringLiteral("BPreview"));
  previewButton->setToolTip(QStringLiteral("Play the briefing on a map (Briefing Preview)"));
  previewButton->setAutoDefault(false);
  connect(previewButton, &QPushButton::clicked, this, [this] {
    if (m_preview.open) m_preview.open();
  });
  auto* listSide = new QVBoxLayout;
  listSide->addWidget(previewButton);
  listSide->addStretch(1);
  listRow->addLayout(listSide);
  layout->addLayout(listRow, 1);

  auto* ppp = new QFrame(&tab);
  m_ppp = ppp;
  ppp->setObjectName(QStringLiteral("PPP"));
  ppp->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* editor = new QVBoxLayout(ppp);
  auto* top = new QHBoxLayout;
  top->addWidget(Label(QStringLiteral("Time:"), ppp));
  m_st = new QSpinBox(ppp);
  m_st->setObjectName(QStringLiteral("ST"));
  m_st->setRange(0, kMaxTime);
  m_st->setSingleStep(10);
  m_st->setKeyboardTracking(false);
  top->addWidget(m_st);
  m_bcom = new groups::ChoiceButton(QStringLiteral("BCom"), ppp);
  m_bcom->SetCorner(groups::ChoiceButton::Corner::UpperRight);
  m_bcom->setMinimumWidth(160);
  top->addWidget(m_bcom, 1);
  editor->addLayout(top);

  // The four parameter rows; one at a time is shown.
  auto row = [&](const char* name) {
    auto* panel = new QWidget(ppp);
    panel->setObjectName(QLatin1String(name));
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    editor->addWidget(panel);
    return std::pair{panel, h};
  };
  {
    auto [panel, h] = row("PTag");
    m_ptag = panel;
    h->addWidget(Label(QStringLiteral("Tag:"), panel));
    m_pptag = new ValuePanel(QStringLiteral("PPTag"), panel);
    h->addWidget(m_pptag, 1);
    auto* stag = new StepButtons(QStringLiteral("Stag"), panel);
    connect(stag, &StepButtons::Stepped, this, [this, stag](int delta) { StepText(*stag, true, delta); });
    h->addWidget(stag);
    h->addWidget(Label(QStringLiteral("At"), panel));
    m_stx = CoordinateEdit(QStringLiteral("STX"), panel);
    m_sty = CoordinateEdit(QStringLiteral("STY"), panel);
    h->addWidget(m_stx);
    h->addWidget(m_sty);
    h->addWidget(Label(QStringLiteral("IFF"), panel));
    m_bcol = new groups::ChoiceButton(QStringLiteral("BCol"), panel);
    h->addWidget(m_bcol);
  }
  {
    auto [panel, h] = row("PMsg");
    m_pmsg = panel;
    m_ppro = Label(QStringLiteral("Message:"), panel);
    m_ppro->setObjectName(QStringLiteral("PPro"));
    h->addWidget(m_ppro);
    m_ptext = new ValuePanel(QStringLiteral("PText"), panel);
    h->addWidget(m_ptext, 1);
    auto* smsg = new StepButtons(QStringLiteral("Smsg"), panel);
    connect(smsg, &StepButtons::Stepped, this, [this, smsg](int delta) { StepText(*smsg, false, delta); });
    h->addWidget(smsg);
  }
  {
    auto [panel, h] = row("PXY");
    m_pxy = panel;
    h->addWidget(Label(QStringLiteral("X"), panel));
    m_sx = CoordinateEdit(QStringLiteral("SX"), panel);
    h->addWidget(m_sx);
    h->addWidget(Label(QStringLiteral("Y"), panel));
    m_sy = CoordinateEdit(QStringLiteral("SY"), panel);
    h->addWidget(m_sy);
    h->addStretch(1);
  }
  {
    auto [panel, h] = row("PGroup");
    m_pgroup = panel;
    h->addWidget(Label(QStringLiteral("Group:"), panel));
    m_bpgrp = new groups::ChoiceButton(QStringLiteral("BPGrp"), panel);
    h->addWidget(m_bpgrp, 1);
  }
  editor->addStretch(1);
  layout->addWidget(ppp);
  m_context.listPopup.Attach(*m_lcom);
  m_context.listPopup.Attach(*ppp);

  // Handlers.
  connect(m_lcom, &QListWidget::currentRowChanged, this, &BriefingPage::LComClick);
  connect(m_st, &QSpinBox::valueChanged, this, &BriefingPage::STChange);
  connect(m_length, &QSpinBox::valueChanged, this, [this](int value) {
    // From now on the length is the user's: saves write it as it stands.
    m_context.store.Tables().RunningTime = static_cast<uint16_t>(value);
    m_context.store.Tables().RunningTimeSet = true;
    m_context.modified.chg();
    PreviewChanged();
  });
  // A click on the line already shown moves the preview too (a new line does so in LComClick).
  connect(m_lcom, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (m_lcom->row(item) == m_cursor.Current() && m_preview.seekToEvent) m_preview.seekToEvent(m_cursor.Current());
  });
  for (QLineEdit* edit : {m_st->findChild<QLineEdit*>(), m_length->findChild<QLineEdit*>(), m_stx, m_sty, m_sx, m_sy}) {
    connect(edit, &QLineEdit::textEdited, &m_context.modified, &shell::ModifiedState::chg);
    connect(edit, &QLineEdit::textEdited, this, &BriefingPage::PreviewChanged);
  }
  for (groups::ChoiceButton* button : {m_bcol, m_bpgrp})
    connect(button, &groups::ChoiceButton::CodeChosen, this, &BriefingPage::PreviewChanged);

  groups::ChoicePopup& choices = m_context.choices;
  choices.Attach(*m_bcom, [this, &choices] {
    choices.SetButton(nullptr);  // SetCom sets the caption itself, after the stream check
    choices.ShowTableChoiceWith(vocabulary::BriefingCommandTable,
                                static_cast<int>(vocabulary::BriefingCommandTable.size()),
                                [this](QAction& item) { SetCom(item.data().toInt(), item.text()); });
  });
  choices.Attach(*m_bcol, [this, &choices] {
    choices.SetButton(m_bcol);
    choices.ShowTableChoice(m_context.vocabulary.IffTable(), 8);
  });
  choices.Attach(*m_bpgrp, [this, &choices] {
    choices.SetButton(m_bpgrp);
    choices.ShowGroups();
  });

  for (QObject* control : std::initializer_list<QObject*>{m_lcom, m_length, m_st, m_stx, m_sty, m_sx, m_sy})
    m_quiet.Add(*control);
  for (QWidget* panel : {m_ptag, m_pmsg, m_pxy, m_pgroup}) panel->hide();
}

void BriefingPage::BuildQuestions(QWidget& tab) {
  auto* layout = new QHBoxLayout(&tab);
  m_ea = new QPlainTextEdit(&tab);
  m_ea->setObjectName(QStringLiteral("EA"));
  m_ea->setFont(ListFont());
  m_ea->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_ea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(m_ea, 1);

  auto* side = new QVBoxLayout;
  auto button = [&](const char* name, const QString& caption, QButtonGroup& group) {
    auto* b = new QToolButton(&tab);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group.addButton(b);
    side->addWidget(b);
    connect(b, &QToolButton::clicked, this, &BriefingPage::SoffClick);
    return b;
  };
  auto* who = new QButtonGroup(&tab);
  auto* when = new QButtonGroup(&tab);
  m_soff = button("Soff", QStringLiteral("Officer"), *who);
  m_sord = button("Sord", QStringLiteral("Secret Order"), *who);
  side->addSpacing(8);
  m_sbrf = button("Sbrf", QStringLiteral("Briefing"), *when);
  m_sdbr = button("Sdbr", QStringLiteral("Debriefing"), *when);
  side->addSpacing(8);
  auto* pqno = Label(QStringLiteral("Question"), &tab);
  pqno->setObjectName(QStringLiteral("PQNo"));
  side->addWidget(pqno);
  m_sq = new QSpinBox(&tab);
  m_sq->setObjectName(QStringLiteral("SQ"));
  m_sq->setRange(0, 4);
  pqno->setBuddy(m_sq);
  side->addWidget(m_sq);
  side->addStretch(1);
  layout->addLayout(side);

  m_soff->setChecked(true);
  m_sbrf->setChecked(true);
  connect(m_sq, &QSpinBox::valueChanged, this, &BriefingPage::SQChange);
  connect(m_ea, &QPlainTextEdit::textChanged, &m_context.modified, &shell::ModifiedState::chg);
  m_quiet.Add(*m_sq);
  m_quiet.Add(*m_ea);
}

// ---------------------------------------------------------------------------------------------
// The file commands' steps

void BriefingPage::ShowNewMission() {
  if (!m_built) return;
  {
    const auto silenced = m_quiet.Silence();
    m_soff->setChecked(true);
    m_sbrf->setChecked(true);
  }
  LoadPage();
}

void BriefingPage::LoadPage() {
  if (!m_built) {
    PreviewChanged();  // another mission's tables
    return;
  }
  const shell::KeepModifiedFlag keep(m_context.modified);
  const auto silenced = m_quiet.Silence();
  LoadTexts();
  LoadQuestion();
  ShowLength();
  m_cursor.Reset(m_context.store.Tables().EventCount);
  RebuildList();
  ShowCurrentAfterListChange();
  PreviewChanged();
}

Result<void> BriefingPage::StorePage() {
  if (!m_built) return {};
  // A length typed but not yet confirmed (the field still has the focus) is the user's too.
  m_length->interpretText();
  if (auto texts = TakeTexts(); !texts) return texts;
  if (auto question = StoreQuestion(m_currentQuestion); !question) return question;
  return TakeBackEvent(m_cursor.Current());
}

shell::PagePlace BriefingPage::Place() const {
  if (!m_built) return {};
  return {m_cursor.Current(), Kind(), m_sq->value()};
}

void BriefingPage::ShowPlace(const shell::PagePlace& place) {
  if (!m_built || place.size() != 3) return;
  const shell::KeepModifiedFlag keep(m_context.modified);
  const auto silenced = m_quiet.Silence();
  // Only shown: ReloadPage showed the tables, which hold what the controls held.
  m_cursor.Select(std::min(place[0], m_cursor.Count() - 1));
  ShowCurrentAfterListChange();
  SetKind(place[1] & 3);
  m_shownKind = Kind();
  ApplyQuestionLimit();
  {
    const QSignalBlocker quiet(m_sq);
    m_sq->setValue(std::clamp(place[2], 0, m_sq->maximum()));
  }
  m_currentQuestion = SelectedQuestion(m_sq->value(), m_sord->isChecked(), m_sdbr->isChecked());
  ShowQuestion(m_currentQuestion);
  PreviewChanged();
}

// ---------------------------------------------------------------------------------------------
// Commands

EventSources BriefingPage::Sources() const {
  return {m_tags, m_messages, m_context.store.Tables(), m_context.vocabulary.IffTable(), Separator()};
}

char BriefingPage::Separator() const { return waypoints::LocaleDecimalSeparator(); }

std::span<const TBriefingEvent> BriefingPage::Events() const {
  const auto& t = m_context.store.Tables();
  return {t.BriefingEvents.data(), static_cast<size_t>(t.EventCount)};
}

void BriefingPage::RebuildList() {
  const QSignalBlocker quiet(m_lcom);
  m_lcom->clear();
  const EventSources sources = Sources();
  for (const TBriefingEvent& e : Events()) m_lcom->addItem(Latin1(EventListText(e, sources)));
}

void BriefingPage::RefreshListLines() {
  const EventSources sources = Sources();
  const auto events = Events();
  for (int i = 0; i < m_lcom->count() && i < static_cast<int>(events.size()); ++i)
    m_lcom->item(i)->setText(Latin1(EventListText(events[static_cast<size_t>(i)], sources)));
}

void BriefingPage::SelectLine(int line) {
  const QSignalBlocker quiet(m_lcom);
  m_lcom->setCurrentRow(line);
  if (line < 0) m_lcom->clearSelection();
}

void BriefingPage::ShowCurrentAfterListChange() {
  const int current = m_cursor.Current();
  SelectLine(current);
  ShowEvent(current);
}

void BriefingPage::EnableEditor(bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(m_st), static_cast<QWidget*>(m_bcom), m_ptag, m_pmsg, m_pxy, m_pgroup})
    w->setEnabled(enabled);
}

void BriefingPage::ShowEvent(int index) {
  const bool event = index >= 0 && index < m_context.store.Tables().EventCount;
  // Without an event the editor shows an empty one, disabled until Insert or Add.
  const TBriefingEvent shown =
      event ? m_context.store.Tables().BriefingEvents[static_cast<size_t>(index)] : TBriefingEvent{};
  {
    const QSignalBlocker quiet(m_st);
    m_st->setValue(shown.Time);
  }
  m_shownTime = shown.Time;
  m_bcom->SetChoice(Latin1(CommandName(shown.Code)), shown.Code);
  ShowParameters(shown, shown.Code);
  EnableEditor(event);
}

void BriefingPage::ShowParameters(const TBriefingEvent& event, uint16_t code) {
  for (QWidget* panel : {m_ptag, m_pmsg, m_pxy, m_pgroup}) panel->hide();
  m_shown = ShowEventParameters(event, code, Separator());
  const ParameterFields& f = m_shown;
  auto setText = [](QLineEdit* edit, const std::string& text) {
    const QSignalBlocker quiet(edit);
    edit->setText(Latin1(text));
  };
  switch (f.row) {
    case ParameterRow::Tag:
      m_pptag->SetValue(Latin1(SlotText(m_tags, f.index)), f.index);
      setText(m_stx, f.x);
      setText(m_sty, f.y);
      m_bcol->SetChoice(Latin1(ColourName(m_context.vocabulary.IffTable(), f.colour)), f.colour);
      m_ptag->show();
      break;
    case ParameterRow::Message:
      m_ppro->setText(code == 4 ? QStringLiteral("Title:") : QStringLiteral("Message:"));
      m_ptext->SetValue(Latin1(SlotText(m_messages, f.index)), f.index);
      m_pmsg->show();
      break;
    case ParameterRow::Coordinates:
      setText(m_sx, f.x);
      setText(m_sy, f.y);
      m_pxy->show();
      break;
    case ParameterRow::Group:
      m_bpgrp->SetChoice(Latin1(vocabulary::GroupLabel(m_context.store.Tables(), f.index)), f.index);
      m_pgroup->show();
      break;
    case ParameterRow::None:
      break;
  }
}

ParameterFields BriefingPage::FieldsShown() const {
  ParameterFields f;
  f.row = m_shown.row;
  switch (f.row) {
    case ParameterRow::Tag:
      f.index = m_pptag->Value();
      f.x = ToLatin1(m_stx->text());
      f.y = ToLatin1(m_sty->text());
      f.colour = m_bcol->Code();
      break;
    case ParameterRow::Message:
      f.index = m_ptext->Value();
      break;
    case ParameterRow::Coordinates:
      f.x = ToLatin1(m_sx->text());
      f.y = ToLatin1(m_sy->text());
      break;
    case ParameterRow::Group:
      f.index = m_bpgrp->Code();
      break;
    case ParameterRow::None:
      break;
  }
  return f;
}

Result<TBriefingEvent> BriefingPage::EventHeld(int index, int time) const {
  auto checked = CheckEventTime(time);
  if (!checked) return checked.error();
  TBriefingEvent event = m_context.store.Tables().BriefingEvents[static_cast<size_t>(index)];
  const auto code = static_cast<uint16_t>(m_bcom->Code());
  if (auto taken = TakeEventParameters(event, code, m_shown, FieldsShown(), Separator()); !taken) return taken.error();
  event.Code = code;
  event.Time = *checked;
  return event;
}

int BriefingPage::TimeHeld() const {
  // ST takes a typed value only when it is left; until then its text is what the user sees.
  bool ok = false;
  const int typed = m_st->locale().toInt(m_st->cleanText(), &ok);
  return ok && typed >= m_st->minimum() && typed <= m_st->maximum() ? typed : m_st->value();
}

Result<void> BriefingPage::TakeBackEvent(int index) {
  auto& t = m_context.store.Tables();
  if (index < 0 || index >= t.EventCount) return {};
  m_st->interpretText();
  auto event = EventHeld(index, m_st->value());
  if (!event) return event.error();
  m_shown = FieldsShown();
  if (*event != t.BriefingEvents[static_cast<size_t>(index)]) {
    t.BriefingEvents[static_cast<size_t>(index)] = *event;
    if (QListWidgetItem* line = m_lcom->item(index)) line->setText(Latin1(EventListText(*event, Sources())));
  }
  return {};
}

BriefingScript BriefingPage::PreviewScript() const {
  const store::MissionStore& s = m_context.store;
  BriefingScript script = ScriptOf(s.Tables(), HeldRunningTime(s.Image(), s.Tables()));
  if (!m_built) {
    // What the rows would show: the whole stored texts.
    for (int i = 0; i < L::kTagCount; ++i) {
      script.Tags[static_cast<size_t>(i)] = s.WholeBriefingTag(i);
      script.Strings[static_cast<size_t>(i)] = s.WholeBriefingString(i);
    }
    return script;
  }
  script.Tags = m_mtag->Texts();
  script.Strings = m_mmess->Texts();
  const int current = m_cursor.Current();
  if (current >= 0 && current < static_cast<int>(script.Events.size())) {
    if (auto held = EventHeld(current, TimeHeld())) script.Events[static_cast<size_t>(current)] = *held;
  }
  return script;
}

void BriefingPage::PreviewChanged() const {
  if (m_preview.changed) m_preview.changed();
}

void BriefingPage::Refuse(const QString& message) { m_context.prompts.ShowError(&m_context.window, message); }
void BriefingPage::Refuse(const Error& error) { Refuse(Latin1(error.message)); }

bool BriefingPage::TakeBackCurrent() {
  if (auto taken = TakeBackEvent(m_cursor.Current()); !taken) {
    Refuse(taken.error());
    return false;
  }
  return true;
}

void BriefingPage::LComClick(int line) {
  if (line == m_cursor.Current() || line < 0) return;
  if (!TakeBackCurrent()) {
    SelectLine(m_cursor.Current());
    return;
  }
  m_cursor.Select(line);
  ShowEvent(m_cursor.Current());
  SelectLine(m_cursor.Current());
  PreviewChanged();
  if (m_preview.seekToEvent) m_preview.seekToEvent(m_cursor.Current());
}

void BriefingPage::SetCom(int code, const QString& caption) {
  const int current = m_cursor.Current();
  if (current < 0) return;
  const auto newCode = static_cast<uint16_t>(code);
  if (!RoomForCommand(Events(), current, newCode)) {
    Refuse(Latin1(StreamFullMessage()));
    return;
  }
  const auto oldCode = static_cast<uint16_t>(m_bcom->Code());
  m_bcom->SetChoice(caption, code);
  // Within one kind of row the fields keep what the user typed; a coordinate row switching
  // between map units and plain integers is shown afresh, as is every other change of row.
  const bool sameRow =
      RowOf(oldCode) == RowOf(newCode) && (RowOf(newCode) != ParameterRow::Coordinates || oldCode == newCode);
  if (sameRow) {
    if (RowOf(newCode) == ParameterRow::Message)
      m_ppro->setText(code == 4 ? QStringLiteral("Title:") : QStringLiteral("Message:"));
  } else {
    ShowParameters(m_context.store.Tables().BriefingEvents[static_cast<size_t>(current)], newCode);
  }
  m_context.modified.Edited(*m_bcom);
  PreviewChanged();
}

void BriefingPage::StepText(QWidget& buttons, bool tag, int delta) {
  ValuePanel* panel = tag ? m_pptag : m_ptext;
  const std::span<const std::string> texts =
      tag ? std::span<const std::string>(m_tags) : std::span<const std::string>(m_messages);
  const int value = StepIndex(panel->Value(), delta, SlotBound(texts));
  panel->SetValue(Latin1(SlotText(texts, value)), value);
  m_context.modified.Edited(buttons);
  PreviewChanged();
}

void BriefingPage::STChange(int value) {
  if (value == static_cast<int>(L::briefing::kEndTime)) {
    {
      const QSignalBlocker quiet(m_st);
      m_st->setValue(m_shownTime);
    }
    PreviewChanged();
    Refuse(Latin1(EndTimeMessage()));
    return;
  }
  m_shownTime = value;
  m_context.modified.chg();
  PreviewChanged();
}

void BriefingPage::ShowLength() {
  const QSignalBlocker quiet(m_length);
  m_length->setValue(std::min<int>(m_context.store.Tables().RunningTime, kMaxTime));
}

void BriefingPage::InsertEvent() {
  if (!m_built) return;
  const shell::CommandStep step(m_context.modified, tr("Insert Command"));
  if (!m_cursor.HasCurrent()) {
    AddEvent();
    return;
  }
  if (!TakeBackCurrent()) return;
  const auto at = m_cursor.InsertAt();
  const auto& t = m_context.store.Tables();
  NewEventAt(at, at && *at > 0 ? t.BriefingEvents[static_cast<size_t>(*at - 1)].Time : 0);
}

void BriefingPage::AddEvent() {
  if (!m_built) return;
  const shell::CommandStep step(m_context.modified, tr("Add Command"));
  if (!TakeBackCurrent()) return;
  const auto& t = m_context.store.Tables();
  NewEventAt(m_cursor.AddAt(), t.EventCount > 0 ? t.BriefingEvents[static_cast<size_t>(t.EventCount - 1)].Time : 0);
}

void BriefingPage::NewEventAt(std::optional<int> at, uint16_t time) {
  if (!at || !RoomForNewEvent(Events())) {
    Refuse(Latin1(StreamFullMessage()));
    return;
  }
  if (auto inserted = briefing::InsertEvent(m_context.store.Tables(), *at, time); !inserted) {
    Refuse(inserted.error());
    return;
  }
  m_cursor.Inserted(*at);
  RebuildList();
  ShowCurrentAfterListChange();
  m_context.modified.chg();
  PreviewChanged();
}

void BriefingPage::DeleteEvent() {
  if (!m_built) return;
  const shell::CommandStep step(m_context.modified, tr("Delete Command"));
  const auto at = m_cursor.DeleteAt();
  if (!at) return;
  // The deleted event's fields are not taken back.
  briefing::DeleteEvent(m_context.store.Tables(), *at);
  m_cursor.Deleted(*at);
  RebuildList();
  ShowCurrentAfterListChange();
  m_context.modified.chg();
  PreviewChanged();
}

void BriefingPage::MoveEvent(int step) {
  if (!m_built) return;
  const shell::CommandStep command(m_context.modified, step < 0 ? tr("Move Command Up") : tr("Move Command Down"));
  const auto to = m_cursor.MoveTo(step);
  if (!to) return;
  if (!TakeBackCurrent()) return;
  if (!briefing::MoveEvent(m_context.store.Tables(), m_cursor.Current(), step)) return;
  m_cursor.Moved(*to);
  RebuildList();
  ShowCurrentAfterListChange();
  m_context.modified.chg();
  PreviewChanged();
}

// ---------------------------------------------------------------------------------------------
// Tags and messages

void BriefingPage::LoadTexts() {
  const store::MissionStore& s = m_context.store;
  for (int i = 0; i < L::kTagCount; ++i) {
    m_tags[static_cast<size_t>(i)] = s.WholeBriefingTag(i);
    m_messages[static_cast<size_t>(i)] = s.WholeBriefingString(i);
  }
  m_mtag->Show(m_tags);
  m_mmess->Show(m_messages);
}

Result<void> BriefingPage::TakeTexts() {
  auto& t = m_context.store.Tables();
  for (auto [rows, table, shown, count] : {std::tuple{m_mtag, &t.BriefingTags, &m_tags, &t.TagCount},
                                           std::tuple{m_mmess, &t.BriefingStrings, &m_messages, &t.StringCount}}) {
    if (const int slot = rows->FirstTooLong(); slot >= 0) {
      return Error{"Text " + std::to_string(slot) + " is longer than " + std::to_string(rows->TypedLimit()) +
                   " characters."};
    }
    const auto texts = rows->Texts();
    for (int i = 0; i < L::kTagCount; ++i)
      if (rows->Changed(i)) (*table)[static_cast<size_t>(i)] = texts[static_cast<size_t>(i)];
    *shown = texts;
    *count =
        static_cast<int>(std::count_if(table->begin(), table->end(), [](const std::string& s) { return !s.empty(); }));
    rows->Taken();
  }
  return {};
}

void BriefingPage::RefuseTooLong(TextRows& rows, int slot) {
  if (m_refusing) return;
  m_refusing = true;
  Refuse(QStringLiteral("This text is longer than %1 characters: shorten it, or press Esc to get the stored text back.")
             .arg(rows.TypedLimit()));
  rows.Row(slot).setFocus();
  m_refusing = false;
}

void BriefingPage::XTabBrfChange(int tab) {
  const int left = m_tab;
  m_tab = tab;
  if (m_refusing) return;
  if (auto texts = TakeTexts(); !texts) {
    // Back to the tab with the row that is too long.
    m_refusing = true;
    m_notebook.setCurrentIndex(left);
    m_tab = left;
    Refuse(texts.error());
    m_refusing = false;
    TextRows* rows = m_mtag->FirstTooLong() >= 0 ? m_mtag : m_mmess;
    rows->Row(rows->FirstTooLong()).setFocus();
    return;
  }
  RefreshListLines();
  // The editor's text panels follow too, keeping the indexes they hold.
  m_pptag->SetValue(Latin1(SlotText(m_tags, m_pptag->Value())), m_pptag->Value());
  m_ptext->SetValue(Latin1(SlotText(m_messages, m_ptext->Value())), m_ptext->Value());
}

// ---------------------------------------------------------------------------------------------
// Questions

int BriefingPage::Kind() const { return (m_sord->isChecked() ? 1 : 0) + (m_sdbr->isChecked() ? 2 : 0); }

void BriefingPage::SetKind(int kind) {
  const auto silenced = m_quiet.Silence();
  ((kind & 1) ? m_sord : m_soff)->setChecked(true);
  ((kind & 2) ? m_sdbr : m_sbrf)->setChecked(true);
}

QString BriefingPage::MemoText() const {
  // The document's raw text keeps a non-breaking space (plain text would turn it into a space);
  // its paragraph and line separators are the text's line breaks.
  QString text = m_ea->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

void BriefingPage::ShowQuestion(int index) {
  const auto& texts = m_context.store.Tables().QuestionTexts;
  {
    const QSignalBlocker quiet(m_ea);
    m_ea->setPlainText(Latin1(QuestionDisplayText(texts[static_cast<size_t>(index)])));
  }
  m_questionShown = MemoText();
}

Result<void> BriefingPage::StoreQuestion(int index) {
  const QString text = MemoText();
  if (text == m_questionShown) return {};
  auto stored = QuestionStoredText(ToLatin1(text));
  if (!stored) return stored.error();
  m_context.store.Tables().QuestionTexts[static_cast<size_t>(index)] = std::move(*stored);
  m_questionShown = text;
  return {};
}

void BriefingPage::SQChange(int number) {
  if (auto stored = StoreQuestion(m_currentQuestion); !stored) {
    {
      const QSignalBlocker quiet(m_sq);
      m_sq->setValue(m_currentQuestion % kQuestionsPerKind);
    }
    Refuse(stored.error());
    return;
  }
  m_currentQuestion = SelectedQuestion(number, m_sord->isChecked(), m_sdbr->isChecked());
  ShowQuestion(m_currentQuestion);
}

void BriefingPage::SoffClick() {
  if (auto stored = StoreQuestion(m_currentQuestion); !stored) {
    SetKind(m_shownKind);
    Refuse(stored.error());
    return;
  }
  m_shownKind = Kind();
  m_currentQuestion = SelectedQuestion(m_sq->value(), m_sord->isChecked(), m_sdbr->isChecked());
  ShowQuestion(m_currentQuestion);
  ApplyQuestionLimit();
}

void BriefingPage::ApplyQuestionLimit() {
  const int limit = QuestionLimit(m_context.store.Tables().QuestionTexts, Kind());
  m_sq->setEnabled(limit > 0);
  // A number above the new limit comes down to it, which shows that question.
  m_sq->setMaximum(limit);
}

void BriefingPage::LoadQuestion() {
  // The memo's text belongs to the mission that was replaced: it is not stored.
  {
    const QSignalBlocker quiet(m_sq);
    m_sq->setMaximum(4);
    m_sq->setValue(0);
  }
  m_shownKind = Kind();
  m_currentQuestion = SelectedQuestion(0, m_sord->isChecked(), m_sdbr->isChecked());
  ShowQuestion(m_currentQuestion);
  const QSignalBlocker quiet(m_sq);
  const int limit = QuestionLimit(m_context.store.Tables().QuestionTexts, Kind());
  m_sq->setMaximum(limit);
  m_sq->setEnabled(limit > 0);
}

}  // namespace orlu::briefing
