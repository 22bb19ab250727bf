// TOptions: the Options dialog (menu Other / "&Options"): waypoints in the table or on the map, the
// editor font (through the standard font dialog), the auto-load and recovery-copy switches. OK takes
// the waypoint mode and the font into the settings; the main window takes "Auto Load" and "Keep
// recovery copies" after an OK. Cancel
// changes nothing.
#pragma once

#include <QDialog>
#include <QFont>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace orlu::shell {

struct EditorSettings;
class UserPrompts;

class TOptions : public QDialog {
  Q_OBJECT

 public:
  // `showHelp` opens the dialog's help topic.
  TOptions(EditorSettings& settings, UserPrompts& prompts, std::function<void()> showHelp, QWidget* parent = nullptr);

  // Every time the dialog opens: the controls show the current settings.
  void FormActivate();
  [[nodiscard]] bool AutoLoadChecked() const;    // CALoad
  [[nodiscard]] bool KeepCopiesChecked() const;  // CKeepCopies
  [[nodiscard]] QFont SampleFont() const;        // SFont's font

 public slots:
  void BFontClick();
  void OKBtnClick();

 private:
  void ShowSample(const QFont& font);

  EditorSettings& m_settings;
  UserPrompts& m_prompts;
  QGroupBox* m_rg = nullptr;  // Rg
  QButtonGroup* m_rgButtons = nullptr;
  QLabel* m_sample = nullptr;         // SFont
  QCheckBox* m_autoLoad = nullptr;    // CALoad
  QCheckBox* m_keepCopies = nullptr;  // CKeepCopies
  int m_sampleColor = 0;              // the font dialog chooses no colour, so the sample keeps EditorFont's
};

}  // namespace orlu::shell
