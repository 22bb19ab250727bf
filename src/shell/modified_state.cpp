// ModifiedState: the changed state and the pending typed step; the names of steps.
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
  // Trimmed before the colon is looked for, so that "Waves: " loses it as well and gives "Waves".
  caption = caption.trimmed();
  if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption;
}

}  // namespace

// Tags each descendant of root that has a listed object name; root itself is not searched, and
// several widgets sharing a name all get the tag. StepNameOf reads it back.
void NameSteps(QWidget& root, std::span<const StepName> names) {
  for (const StepName& step : names)
    for (QWidget* widget : root.findChildren<QWidget*>(QLatin1String(step.control)))
      widget->setProperty(kStepNameProperty, QLatin1String(step.name));
}

// A read-only field does not count, since nothing can be typed into it.
bool IsTextField(const QObject* object) {
  if (const auto* line = qobject_cast<const QLineEdit*>(object)) return !line->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(object)) return !spin->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(object)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(object)) return !plain->isReadOnly();
  return false;
}

// The nearest tag on the control or its parents, up to its window, wins. Without one the name
// comes from the label whose buddy it is, then from its button text, tooltip and object name. A
// null control gives the general "Edit".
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

void ModifiedState::OpenTypedStep(const QString& name, QWidget* field) {
  m_pending = true;
  m_pendingName = name;
  m_pendingControl = field;
  // Sent last, so that listeners find the pending step complete.
  Report();
}

void ModifiedState::ClosePending() {
  m_pending = false;
  m_pendingName.clear();
  m_pendingControl = nullptr;
  Report();
}

void ModifiedState::SetHistoryChanged(bool changed) {
  m_historyChanged = changed;
  Report();
}

// Emits on every call, even when the flag keeps its value, so listeners have to bear repeats.
void ModifiedState::Report() { emit modifiedChanged(ModifiedFlag()); }

}  // namespace orlu::shell
