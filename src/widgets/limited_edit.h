// LimitedEdit: an edit box that accepts at most a number of typed or pasted characters (a longer
// paste keeps its first ones) but shows and keeps a longer text set from a mission. (QLineEdit's maximum length would
// also cut a text set from code.) Only Latin-1 characters are accepted, since the mission stores bytes.
#pragma once

#include <QLineEdit>

namespace orlu::groups {

class LimitedEdit : public QLineEdit {
  Q_OBJECT

 public:
  LimitedEdit(const QString& objectName, int typedLimit, QWidget* parent = nullptr);

  [[nodiscard]] int TypedLimit() const { return m_limit; }
  // Sets a stored text, which may be longer than the typed limit.
  void SetStoredText(const QString& text);

 private:
  class Validator;
  int m_limit;
  Validator* m_validator;
};

}  // namespace orlu::groups
