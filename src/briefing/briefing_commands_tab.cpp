// BriefingCommandsTab; see briefing_commands_tab.h.
#include "briefing/briefing_commands_tab.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "briefing/briefing_preview_state.h"
#include "briefing/briefing_texts_tabs.h"
#include "shell/editor_font.h"
#include "shell/editor_page.h"
#include "shell/mission_document.h"
#include "shell/modified_state.h"
#include "shell/user_prompts.h"
#include "store/event_codes.h"
#include "store/mission_store.h"
#include "vocabulary/naming.h"
#include "vocabulary/vocabulary.h"
#include "widgets/choice_button.h"
#include "widgets/choice_popup.h"
#include "widgets/latin1.h"
#include "widgets/list_popup.h"
#include "widgets/waypoint_text.h"

namespace orlu::briefing {

namespace L = store::layout;
using Kind = shell::DocumentChange::Kind;
using shell::Latin1;
using shell::ToLatin1;

namespace {

// Bounds the length field, the time's up arrow and the length ShowLength displays. ST itself
// accepts larger numbers, so that a time too large gets a message instead of digits that will not
// go in.
constexpr int kMaxTime = L::briefing::kMaxRunningTime;
// What ST takes as typed: any five digits.
constexpr int kTypedTimeLimit = 99999;

QLabel* Label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QLineEdit* CoordinateEdit(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaximumWidth(80);
  return edit;
}

// ShowEventParameters and TakeEventParameters must both be given this separator, or a coordinate
// shown with a decimal comma could not be read back from its field.
char Separator() { return waypoints::LocaleDecimalSeparator(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Small controls

ValuePanel::ValuePanel(const QString& objectName, QWidget* parent) : QLabel(parent) {
  // A label that carries a number beside its caption. The number is what FieldsShown reads, so the
  // caption can be reworded without changing the event.
  setObjectName(objectName);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setMinimumWidth(160);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Caption and number are set in one call so that they cannot drift apart; RefreshTexts passes the
// number already held along with a new caption.
void ValuePanel::SetValue(const QString& text, int value) {
  setText(text);
  m_value = value;
}

StepButtons::StepButtons(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The buttons take the pair's name plus a suffix, so "Stag" gives "StagUp" and "StagDown". Up
  // reports +1 and Down -1 through the one signal Stepped.
  for (const auto& [suffix, arrow, delta] :
       {std::tuple{"Up", Qt::UpArrow, +1}, std::tuple{"Down", Qt::DownArrow, -1}}) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName + QLatin1String(suffix));
    button->setArrowType(arrow);
    button->setFixedSize(18, 11);
    // delta is copied into the handler because the loop's own binding is gone by the time a click
    // arrives.
    connect(button, &QToolButton::clicked, this, [this, delta = delta] { emit Stepped(delta); });
    layout->addWidget(button);
  }
}

TimeSpin::TimeSpin(QWidget* parent) : QSpinBox(parent) {
  setRange(0, kTypedTimeLimit);
  setSingleStep(10);
  // Without keyboard tracking valueChanged waits until the number is entered (Enter, loss of
  // focus, interpretText). STChange thus judges a finished number, while STTyped follows the
  // single keystrokes.
  setKeyboardTracking(false);
}

// The range alone would let the arrow climb to kTypedTimeLimit. The up step is switched off once
// one more step of 10 would pass kMaxTime: at kMaxTime - 10 it still works, at kMaxTime - 9 it
// does not.
QAbstractSpinBox::StepEnabled TimeSpin::stepEnabled() const {
  StepEnabled enabled = QSpinBox::stepEnabled();
  if (value() + singleStep() > kMaxTime) enabled &= ~StepUpEnabled;
  return enabled;
}

// ---------------------------------------------------------------------------------------------
// Building

BriefingCommandsTab::BriefingCommandsTab(shell::EditorContext& context, QWidget& tab, std::function<void()> openPreview,
                                         std::function<void(int)> seekPreview)
    : m_context(context), m_tab(&tab), m_openPreview(std::move(openPreview)), m_seekPreview(std::move(seekPreview)) {
  // Both callbacks may be empty and are tested before each call. The tab widget is kept so that
  // Owns can recognise the controls built inside it.
  Build(tab);
}

// Creates the controls first and connects the handlers that edit the mission after them, so
// setting ranges and names here writes nothing to the document. The fields stay empty until Load,
// Reload or ShowPlace fills them from the store.
void BriefingCommandsTab::Build(QWidget& tab) {
  auto* layout = new QVBoxLayout(&tab);

  // The briefing's length beside the list.
  auto* lengthRow = new QHBoxLayout;
  auto* lengthLabel = Label(QStringLiteral("Length:"), &tab);
  lengthLabel->setObjectName(QStringLiteral("LLength"));
  m_length = new QSpinBox(&tab);
  m_length->setObjectName(QStringLiteral("SLength"));
  m_length->setRange(0, kMaxTime);
  m_length->setSingleStep(10);
  lengthLabel->setBuddy(m_length);
  lengthRow->addWidget(lengthLabel);
  lengthRow->addWidget(m_length);
  lengthRow->addStretch(1);
  layout->addLayout(lengthRow);

  m_lcom = new QListWidget(&tab);
  m_lcom->setObjectName(QStringLiteral("LCom"));
  m_lcom->setFont(shell::OwnFont(QStringLiteral("Courier"), 13, false, QFont::TypeWriter));
  m_lcom->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(m_lcom, 1);
  auto* previewButton = new QPushButton(QStringLiteral("Preview"), &tab);
  previewButton->setObjectName(QStringLiteral("BPreview"));
  previewButton->setToolTip(QStringLiteral("Play the briefing on a map (Briefing Preview)"));
  // Keeps Enter, which also enters a typed time, from pressing this button when the tab stands in
  // a dialog.
  previewButton->setAutoDefault(false);
  connect(previewButton, &QPushButton::clicked, this, [this] {
    if (m_openPreview) m_openPreview();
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
  m_st = new TimeSpin(ppp);
  m_st->setObjectName(QStringLiteral("ST"));
  top->addWidget(m_st);
  m_bcom = new groups::ChoiceButton(QStringLiteral("BCom"), ppp);
  m_bcom->SetCorner(groups::ChoiceButton::Corner::UpperRight);
  m_bcom->setMinimumWidth(160);
  top->addWidget(m_bcom, 1);
  editor->addLayout(top);

  // The four parameter rows; one at a time is shown.
  auto row = [&](const char* name) {
    // All four panels go into the same layout. A hidden widget takes no room in a Qt layout, so
    // whichever row ShowParameters shows appears in the same place under the time.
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
    // The button pair passes itself along because ParameterChanged names the undo step after the
    // control it is given.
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
  connect(m_lcom, &QListWidget::currentRowChanged, this, &BriefingCommandsTab::LComClick);
  connect(m_st, &QSpinBox::valueChanged, this, &BriefingCommandsTab::STChange);
  // This inner line edit is not in the m_quiet list below and need not be: textEdited is sent for
  // the user's typing, not for text set by the program.
  connect(m_st->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, &BriefingCommandsTab::STTyped);
  // Showing a length must not get here, or merely opening a mission would set RunningTimeSet.
  // ShowLength therefore blocks the field's signals around setValue.
  connect(m_length, &QSpinBox::valueChanged, this, [this](int value) {
    // From now on the length is the user's: saves write it as it stands.
    m_context.document.Type(m_length, {Kind::Briefing}, shell::ModifiedState::StepNameOf(m_length),
                            [value](store::MissionTables& t) {
                              t.RunningTime = static_cast<uint16_t>(value);
                              t.RunningTimeSet = true;
                            });
  });
  // A click on the line already shown moves the preview too (a new line does so in LComClick).
  connect(m_lcom, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The comparison also leaves the preview alone after a refused change of line: LComClick has
    // kept the cursor on the old event, so the clicked row differs from it.
    if (m_lcom->row(item) == m_cursor.Current() && m_seekPreview) m_seekPreview(m_cursor.Current());
  });
  // textChanged is sent for setText as well as for typing, so code that fills these fields has to
  // silence them first, as ShowParameters does.
  for (QLineEdit* edit : {m_stx, m_sty, m_sx, m_sy})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { ParameterChanged(*edit, true); });
  // The group chooser sets BPGrp's code itself.
  connect(m_bpgrp, &groups::ChoiceButton::CodeChosen, this, [this] { ParameterChanged(*m_bpgrp, false); });

  groups::ChoicePopup& choices = m_context.choices;
  choices.Attach(*m_bcom, [this, &choices] {
    choices.SetButton(nullptr);  // SetCom sets the caption itself, after the stream check
    choices.ShowTableChoiceWith(vocabulary::BriefingCommandTable,
                                static_cast<int>(vocabulary::BriefingCommandTable.size()),
                                [this](QAction& item) { SetCom(item.data().toInt(), item.text()); });
  });
  choices.Attach(*m_bcol, [this, &choices] {
    choices.SetButton(nullptr);  // the colour is written here, as a step of its own
    choices.ShowTableChoiceWith(m_context.vocabulary.IffTable(), 8, [this](QAction& item) {
      m_bcol->SetChoice(item.text(), item.data().toInt());
      ParameterChanged(*m_bcol, false);
    });
  });
  choices.Attach(*m_bpgrp, [this, &choices] {
    choices.SetButton(m_bpgrp);
    choices.ShowGroups();
  });

  // These are the controls whose signals lead to an edit or a change of line. BCom and BCol are
  // left out because their edits start in the menu callbacks above, not in a signal of the button.
  for (QObject* control : std::initializer_list<QObject*>{m_lcom, m_length, m_st, m_stx, m_sty, m_sx, m_sy, m_bpgrp})
    m_quiet.Add(*control);
  for (QWidget* panel : {m_ptag, m_pmsg, m_pxy, m_pgroup}) panel->hide();
}

bool BriefingCommandsTab::Owns(const QObject* origin) const {
  // Edits made through Edit name this object as their origin, those made through Type name the
  // control typed in. Both count as the tab's own; a null origin does not.
  if (origin == this) return true;
  const auto* widget = qobject_cast<const QWidget*>(origin);
  return widget && m_tab->isAncestorOf(widget);
}

// ---------------------------------------------------------------------------------------------
// Showing

EventSources BriefingCommandsTab::Sources() {
  // The texts are read from the store again on each call, so lines and captions made from the
  // result show the tags and messages as they are now.
  m_tags = TextsOf(m_context.store, TextKind::Tags);
  m_messages = TextsOf(m_context.store, TextKind::Messages);
  return {m_tags, m_messages, m_context.store.Tables(), m_context.vocabulary.IffTable(), Separator()};
}

std::span<const TBriefingEvent> BriefingCommandsTab::Events() const {
  // A view into the store's table, not a copy, with its length fixed when taken. After an edit
  // that adds or removes an event it has to be taken again, as RebuildList does.
  const auto& t = m_context.store.Tables();
  return {t.BriefingEvents.data(), static_cast<size_t>(t.EventCount)};
}

void BriefingCommandsTab::Load() {
  // Silenced for the whole refill, so that no control reports its new content as an edit. Unlike
  // Reload, this keeps whatever place Reset gives the cursor.
  const auto silenced = m_quiet.Silence();
  ShowLength();
  m_cursor.Reset(m_context.store.Tables().EventCount);
  RebuildList();
  ShowCurrentAfterListChange();
}

void BriefingCommandsTab::Reload() {
  const auto silenced = m_quiet.Silence();
  // Read before Reset, which takes the cursor's old place away.
  const int current = m_cursor.Current();
  ShowLength();
  m_cursor.Reset(m_context.store.Tables().EventCount);
  m_cursor.Select(std::min(std::max(current, 0), m_cursor.Count() - 1));
  RebuildList();
  ShowCurrentAfterListChange();
}

void BriefingCommandsTab::ShowPlace(int event) {
  const auto silenced = m_quiet.Silence();
  // An index past the end selects the last event. The list is not rebuilt here, so its lines must
  // already match the stored events.
  m_cursor.Select(std::min(event, m_cursor.Count() - 1));
  ShowCurrentAfterListChange();
}

void BriefingCommandsTab::RefreshTexts() {
  const EventSources sources = Sources();
  const auto events = Events();
  // Bounded by both counts, since the list may not have been rebuilt yet after events were added
  // or removed. Only texts are replaced: the selection and anything half typed in the fields stay.
  for (int i = 0; i < m_lcom->count() && i < static_cast<int>(events.size()); ++i) {
    const QString line = Latin1(EventListText(events[static_cast<size_t>(i)], sources));
    if (m_lcom->item(i)->text() != line) m_lcom->item(i)->setText(line);
  }
  // The editor's panels and captions, keeping the values they hold.
  m_pptag->SetValue(Latin1(SlotText(sources.tags, m_pptag->Value())), m_pptag->Value());
  m_ptext->SetValue(Latin1(SlotText(sources.messages, m_ptext->Value())), m_ptext->Value());
  // isVisibleTo asks whether the row is the one chosen within the editor, and holds even while the
  // whole tab is hidden, when isVisible would be false. A row not chosen has no current value to
  // caption.
  if (m_pgroup->isVisibleTo(m_ppp))
    m_bpgrp->SetChoice(Latin1(vocabulary::GroupLabel(m_context.store.Tables(), m_bpgrp->Code())), m_bpgrp->Code());
  if (m_ptag->isVisibleTo(m_ppp))
    m_bcol->SetChoice(Latin1(ColourName(m_context.vocabulary.IffTable(), m_bcol->Code())), m_bcol->Code());
  ShowLength();
}

void BriefingCommandsTab::ShowLength() {
  const store::MissionStore& s = m_context.store;
  // Clamped to the field's own range so that the comparison below can succeed; a larger length
  // would be cut by the spin box and differ from it on every call. The stored length is not
  // altered.
  const int length = std::clamp(HeldRunningTime(s.Image(), s.Tables()), 0, kMaxTime);
  // Not while it is being typed: the value is the one typed.
  if (m_length->value() == length) return;
  const QSignalBlocker quiet(m_length);
  m_length->setValue(length);
}

void BriefingCommandsTab::RebuildList() {
  // Clearing and filling the list moves its current row, which would run LComClick halfway
  // through. The list is left without the cursor's line selected, so callers follow with
  // ShowCurrentAfterListChange.
  const QSignalBlocker quiet(m_lcom);
  m_lcom->clear();
  const EventSources sources = Sources();
  for (const TBriefingEvent& e : Events()) m_lcom->addItem(Latin1(EventListText(e, sources)));
}

// Moves the highlight without running LComClick, which makes it fit for undoing a refused click
// too. For a negative line the selection is cleared as well as the current row.
void BriefingCommandsTab::SelectLine(int line) {
  const QSignalBlocker quiet(m_lcom);
  m_lcom->setCurrentRow(line);
  if (line < 0) m_lcom->clearSelection();
}

void BriefingCommandsTab::ShowCurrentAfterListChange() {
  const int current = m_cursor.Current();
  SelectLine(current);
  ShowEvent(current);
}

void BriefingCommandsTab::EnableEditor(bool enabled) {
  // The length field is not among these: a briefing without events can still be given a length.
  for (QWidget* w : {static_cast<QWidget*>(m_st), static_cast<QWidget*>(m_bcom), m_ptag, m_pmsg, m_pxy, m_pgroup})
    w->setEnabled(enabled);
}

void BriefingCommandsTab::ShowEvent(int index) {
  const bool event = index >= 0 && index < m_context.store.Tables().EventCount;
  // Without an event the editor shows an empty one, disabled until Insert or Add.
  const TBriefingEvent shown =
      event ? m_context.store.Tables().BriefingEvents[static_cast<size_t>(index)] : TBriefingEvent{};
  {
    // Unblocked, setValue would run STChange as if the user had entered this time.
    const QSignalBlocker quiet(m_st);
    m_st->setValue(shown.Time);
  }
  // The time STChange returns to when it refuses an entry, so it has to change together with the
  // field.
  m_shownTime = shown.Time;
  m_bcom->SetChoice(Latin1(CommandName(shown.Code)), shown.Code);
  ShowParameters(shown, shown.Code);
  EnableEditor(event);
}

void BriefingCommandsTab::ShowParameters(const TBriefingEvent& event, uint16_t code) {
  // Without this, setting X would run ParameterChanged while Y still shows the previous event, and
  // the mixed pair would be written to the current one.
  const auto silenced = m_quiet.Silence();
  for (QWidget* panel : {m_ptag, m_pmsg, m_pxy, m_pgroup}) panel->hide();
  // The event and the fields made from it are kept as the baseline EventHeld compares against.
  // EventHeld takes the code from this event, so callers must pass the event's own code, as
  // ShowEvent and SetCom do.
  m_shownEvent = event;
  m_shown = ShowEventParameters(event, code, Separator());
  const ParameterFields& f = m_shown;
  const EventSources sources = Sources();
  switch (f.row) {
    case ParameterRow::Tag:
      m_pptag->SetValue(Latin1(SlotText(sources.tags, f.index)), f.index);
      m_stx->setText(Latin1(f.x));
      m_sty->setText(Latin1(f.y));
      m_bcol->SetChoice(Latin1(ColourName(m_context.vocabulary.IffTable(), f.colour)), f.colour);
      m_ptag->show();
      break;
    case ParameterRow::Message:
      m_ppro->setText(code == command::kDisplayTitle ? QStringLiteral("Title:") : QStringLiteral("Message:"));
      m_ptext->SetValue(Latin1(SlotText(sources.messages, f.index)), f.index);
      m_pmsg->show();
      break;
    case ParameterRow::Coordinates:
      m_sx->setText(Latin1(f.x));
      m_sy->setText(Latin1(f.y));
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

ParameterFields BriefingCommandsTab::FieldsShown() const {
  ParameterFields f;
  // The row comes from what ShowParameters last chose. Each case reads back the same controls that
  // were filled there, so a field added to one switch is needed in the other.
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

Result<TBriefingEvent> BriefingCommandsTab::EventHeld() const {
  // Taken against the event as it was shown, so that a field typed back to what it showed gives
  // back the stored value exactly.
  TBriefingEvent event = m_shownEvent;
  if (auto taken = TakeEventParameters(event, m_shownEvent.Code, m_shown, FieldsShown(), Separator()); !taken)
    return taken.error();
  // Only the parameters are brought up to date. The time is the one the event had when shown and
  // may be older than the stored one, so callers must not write the whole event back.
  return event;
}

// ---------------------------------------------------------------------------------------------
// Edits

void BriefingCommandsTab::Refuse(const QString& message) { m_context.prompts.ShowError(&m_context.window, message); }
void BriefingCommandsTab::Refuse(const Error& error) { Refuse(shell::ErrorText(error)); }

Result<void> BriefingCommandsTab::EnterFields() {
  // Enters a time still being typed, which can run STChange; a time refused there is put back and
  // reported by STChange itself. The result returned here concerns the parameter fields alone,
  // which ParameterChanged has already written if they were acceptable.
  m_st->interpretText();
  if (!m_cursor.HasCurrent() || m_cursor.Current() >= m_context.store.Tables().EventCount) return {};
  if (auto held = EventHeld(); !held) return held.error();
  return {};
}

void BriefingCommandsTab::ParameterChanged(QWidget& control, bool typed) {
  const int current = m_cursor.Current();
  if (current < 0 || current >= m_context.store.Tables().EventCount) return;
  // A field that holds no value the event can take writes nothing; the event is refused when left.
  auto held = EventHeld();
  if (!held) return;
  const auto params = held->Params;
  // Equal parameters make no undo step, for instance when a coordinate is retyped in another form
  // of the same value or a text button returns the index already shown.
  if (params == m_context.store.Tables().BriefingEvents[static_cast<size_t>(current)].Params) return;
  // Only Params is written, from a copy the function owns. Writing the event from EventHeld whole
  // would bring back the time it had when first shown.
  const auto write = [current, params](store::MissionTables& t) {
    t.BriefingEvents[static_cast<size_t>(current)].Params = params;
  };
  const QString step = shell::ModifiedState::StepNameOf(&control);
  if (typed)
    m_context.document.Type(&control, {Kind::Briefing}, step, write);
  else
    m_context.document.Edit({Kind::Briefing, -1, this}, step, write);
}

void BriefingCommandsTab::LComClick(int line) {
  // The list reports -1 when it loses its current row; the editor then keeps its event.
  if (line == m_cursor.Current() || line < 0) return;
  // Must come before the cursor moves: STChange and ParameterChanged write to the cursor's event,
  // so a time still being typed would otherwise land in the newly clicked one.
  if (auto entered = EnterFields(); !entered) {
    // The highlight goes back to the event still being edited before the message opens.
    SelectLine(m_cursor.Current());
    Refuse(entered.error());
    return;
  }
  m_cursor.Select(line);
  ShowEvent(m_cursor.Current());
  SelectLine(m_cursor.Current());
  if (m_seekPreview) m_seekPreview(m_cursor.Current());
}

void BriefingCommandsTab::WriteTime(uint16_t time) {
  const int current = m_cursor.Current();
  if (current < 0 || current >= m_context.store.Tables().EventCount) return;
  // An entered time has usually been written already by STTyped, so the call from STChange finds
  // it in place and adds no further edit.
  if (m_context.store.Tables().BriefingEvents[static_cast<size_t>(current)].Time == time) return;
  m_context.document.Type(
      m_st, {Kind::Briefing}, shell::ModifiedState::StepNameOf(m_st),
      [current, time](store::MissionTables& t) { t.BriefingEvents[static_cast<size_t>(current)].Time = time; });
}

void BriefingCommandsTab::STTyped(const QString& text) {
  // A time is written as it is typed while it is one an event can take; what it cannot take is
  // refused when it is entered.
  bool ok = false;
  const int typed = m_st->locale().toInt(text, &ok);
  // An empty field or other text that is no number leaves the stored time alone.
  if (!ok) return;
  // m_shownTime is deliberately not touched by this path: it keeps the last entered time, which
  // STChange needs if the finished number is refused.
  if (const auto checked = CheckEventTime(typed)) WriteTime(*checked);
}

void BriefingCommandsTab::STChange(int value) {
  const int current = m_cursor.Current();
  if (current < 0 || current >= m_context.store.Tables().EventCount) return;
  const auto checked = CheckEventTime(value);
  if (!checked) {
    // Nothing changes: the field and the event show the time they held before.
    {
      // Blocked so that putting the old time back does not run this handler a second time.
      const QSignalBlocker quiet(m_st);
      m_st->setValue(m_shownTime);
    }
    // Digits typed on the way to a refused number may have been stored by STTyped. If 300 was
    // entered before, the event can hold some shorter number by now, and this restores 300.
    WriteTime(static_cast<uint16_t>(m_shownTime));
    m_context.document.EndTyping();
    Refuse(checked.error());
    return;
  }
  m_shownTime = value;
  WriteTime(*checked);
}

void BriefingCommandsTab::SetCom(int code, const QString& caption) {
  const int current = m_cursor.Current();
  if (current < 0 || current >= m_context.store.Tables().EventCount) return;
  const auto newCode = static_cast<uint16_t>(code);
  // Another command can take a different number of parameters, so the stream is checked with the
  // new code in place before anything changes. On refusal the button keeps its caption, as the
  // popup was given no button to update.
  if (!RoomForCommand(Events(), current, newCode)) {
    Refuse(Latin1(StreamFullMessage()));
    return;
  }
  const TBriefingEvent& stored = m_context.store.Tables().BriefingEvents[static_cast<size_t>(current)];
  // Choosing the same command again makes no undo step, but still goes on to refill the fields
  // from the store, replacing text that held no acceptable value.
  if (stored.Code != newCode) {
    m_context.document.Edit(
        {Kind::Briefing, -1, this}, shell::ModifiedState::StepNameOf(m_bcom),
        [current, newCode](store::MissionTables& t) { t.BriefingEvents[static_cast<size_t>(current)].Code = newCode; });
  }
  m_bcom->SetChoice(caption, code);
  // Params were left as they stood when the code changed, and are now shown as the new command
  // reads them. This also renews the baseline EventHeld uses.
  ShowParameters(m_context.store.Tables().BriefingEvents[static_cast<size_t>(current)], newCode);
}

void BriefingCommandsTab::StepText(StepButtons& buttons, bool tag, int delta) {
  ValuePanel* panel = tag ? m_pptag : m_ptext;
  const auto texts = TextsOf(m_context.store, tag ? TextKind::Tags : TextKind::Messages);
  const int value = StepIndex(panel->Value(), delta, SlotBound(texts));
  // The panel has to hold the new index first, because ParameterChanged collects the event's
  // parameters from the controls.
  panel->SetValue(Latin1(SlotText(texts, value)), value);
  ParameterChanged(buttons, false);
}

// ---------------------------------------------------------------------------------------------
// The list commands

void BriefingCommandsTab::InsertEvent() {
  if (!m_cursor.HasCurrent()) {
    AddEvent();
    return;
  }
  if (auto entered = EnterFields(); !entered) {
    Refuse(entered.error());
    return;
  }
  const auto at = m_cursor.InsertAt();
  const auto& t = m_context.store.Tables();
  // The new event takes the time of the one it will follow: with times 0, 100 and 200, inserting
  // at 2 gives 100. At place 0, or with no place to be had, the time is 0.
  NewEventAt(at, at && *at > 0 ? t.BriefingEvents[static_cast<size_t>(*at - 1)].Time : 0, tr("Insert Command"));
}

void BriefingCommandsTab::AddEvent() {
  if (auto entered = EnterFields(); !entered) {
    Refuse(entered.error());
    return;
  }
  const auto& t = m_context.store.Tables();
  // Appended events start at the last event's time, or at 0 in an empty briefing, so the new line
  // does not precede the one above it.
  NewEventAt(m_cursor.AddAt(), t.EventCount > 0 ? t.BriefingEvents[static_cast<size_t>(t.EventCount - 1)].Time : 0,
             tr("Add Command"));
}

void BriefingCommandsTab::NewEventAt(std::optional<int> at, uint16_t time, const QString& step) {
  // A missing place and a full stream get the same message, and both are found before the edit, so
  // a refusal leaves no undo step.
  if (!at || !RoomForNewEvent(Events())) {
    Refuse(Latin1(StreamFullMessage()));
    return;
  }
  m_context.document.Edit({Kind::Briefing, -1, this}, step,
                          [&](store::MissionTables& t) { (void)briefing::InsertEvent(t, *at, time); });
  // The cursor follows after the table has changed; the list is then rebuilt from the new events
  // and the editor filled for the cursor's line. Deleting and moving keep the same order.
  m_cursor.Inserted(*at);
  const auto silenced = m_quiet.Silence();
  RebuildList();
  ShowCurrentAfterListChange();
}

void BriefingCommandsTab::DeleteEvent() {
  // With nothing to delete no undo step is made. Since EnterFields is not called, a field with an
  // unacceptable value cannot hold up the deletion, and the refill below replaces it.
  const auto at = m_cursor.DeleteAt();
  if (!at) return;
  // The deleted event's fields are not entered.
  m_context.document.Edit({Kind::Briefing, -1, this}, tr("Delete Command"),
                          [&](store::MissionTables& t) { briefing::DeleteEvent(t, *at); });
  m_cursor.Deleted(*at);
  const auto silenced = m_quiet.Silence();
  RebuildList();
  ShowCurrentAfterListChange();
}

void BriefingCommandsTab::MoveEvent(int step) {
  // Asked first, so that a move with nowhere to go ends quietly, without checking the fields or
  // showing a message.
  const auto to = m_cursor.MoveTo(step);
  if (!to) return;
  if (auto entered = EnterFields(); !entered) {
    Refuse(entered.error());
    return;
  }
  const int from = m_cursor.Current();
  bool moved = false;
  m_context.document.Edit({Kind::Briefing, -1, this}, step < 0 ? tr("Move Command Up") : tr("Move Command Down"),
                          [&](store::MissionTables& t) { moved = briefing::MoveEvent(t, from, step); });
  // Set by the function given to Edit, so this relies on Edit running it before returning. If the
  // events stayed in place, cursor and list must stay too.
  if (!moved) return;
  m_cursor.Moved(*to);
  const auto silenced = m_quiet.Silence();
  RebuildList();
  ShowCurrentAfterListChange();
}

}  // namespace orlu::briefing
