// ModifiedState: the flag, the pending step and the command steps.
#include "shell/modified_state.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace orlu::shell {
namespace {

// "Group Name:" and "&Hyperspace" name steps as "Group Name" and "Hyperspace".
QString Plain(QString caption) {
  caption.remove(QLatin1Char('&'));
  caption = caption.trimmed();
  if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption;
}

}  // namespace

void NameSteps(QWidget& root, std::span<const StepName> names) {
  for (const StepName& step : names)
    for (QWidget* widget : root.findChildren<QWidget*>(QLatin1String(step.control)))
      widget->setProperty(kStepNameProperty, QLatin1String(step.name));
}

bool IsTextField(const QObject* object) {
  if (const auto* line = qobject_cast<const QLineEdit*>(object)) return !line->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(object)) return !spin->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(object)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(object)) return !plain->isReadOnly();
  return false;
}

QString ModifiedState::StepNameOf(const QWidget* control) {
  for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
    const QVariant named = widget->property(kStepNameProperty);
    if (named.isValid()) return named.toString();
    if (widget->isWindow()) break;
  }
  if (!control) return tr("Edit");
  if (const QWidget* parent = control->parentWidget()) {
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (label->buddy() == control && !label->text().isEmpty()) return Plain(label->text());
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->text().isEmpty())
    return Plain(button->text());
  if (!control->toolTip().isEmpty()) return Plain(control->toolTip());
  if (!control->objectName().isEmpty()) return control->objectName();
  return tr("Edit");
}

void ModifiedState::OpenStep(QWidget* control) {
  if (m_pending) return;
  // A spin box's own line edit stands for the spin box.
  while (control && control->parentWidget() && IsTextField(control->parentWidget())) control = control->parentWidget();
  m_pending = true;
  if (m_commandDepth > 0) {
    m_pendingName.clear();
    m_pendingControl = nullptr;
    return;
  }
  m_pendingName = StepNameOf(control);
  m_pendingControl = IsTextField(control) ? control : nullptr;
}

void ModifiedState::SetModified(bool modified) {
  if (modified) {
    OpenStep(m_inputTarget ? m_inputTarget.data() : QApplication::focusWidget());
  } else {
    m_pending = false;
    m_pendingName.clear();
    m_pendingControl = nullptr;
  }
  Report();
}

void ModifiedState::Edited(QWidget& control) {
  // A choice is one step of its own, whatever was being typed before it.
  if (m_pending && m_pendingControl && m_pendingControl != &control) CommitEdit();
  OpenStep(&control);
  Report();
}

void ModifiedState::OpenTypedStep(const QString& name, QWidget* field) {
  m_pending = true;
  m_pendingName = name;
  m_pendingControl = field;
  Report();
}

void ModifiedState::CommitEdit() {
  if (m_pending && m_commandDepth == 0) emit commitRequested();
}

void ModifiedState::SetHistoryChanged(bool changed) {
  m_historyChanged = changed;
  Report();
}

void ModifiedState::Report() { emit modifiedChanged(ModifiedFlag()); }

CommandStep::CommandStep(ModifiedState& state, QString name) : m_state(state), m_name(std::move(name)) {
  // The document commits the pending edit before the command counts as running.
  if (m_state.m_commandDepth == 0) emit m_state.commandStarted();
  ++m_state.m_commandDepth;
}

CommandStep::~CommandStep() {
  if (--m_state.m_commandDepth == 0) emit m_state.commandEnded(m_name);
}

}  // namespace orlu::shell
