// TOptions: the Options dialog.
#include "shell/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/editor_font.h"
#include "shell/editor_settings.h"
#include "shell/user_prompts.h"

namespace orlu::shell {
namespace {

// These ids link the radio buttons to UseMap in both directions. They stay non-negative because
// QButtonGroup returns -1 from checkedId() when nothing is checked.
constexpr int kUseTable = 0;
constexpr int kUseMap = 1;

}  // namespace

// Builds and wires the controls but loads no values into them, so FormActivate must run before the
// dialog is shown. The settings and prompts are kept by reference and must outlive the dialog.
TOptions::TOptions(EditorSettings& settings, UserPrompts& prompts, std::function<void()> showHelp, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompts(prompts) {
  setObjectName(QStringLiteral("Options"));
  setWindowTitle(QStringLiteral("Orlu Options"));
  setFont(OwnFont(QStringLiteral("MS Sans Serif"), 11, true, QFont::SansSerif));
  // Modal to the main window only, so that the help window its Help button opens (a window of its
  // own) can be used meanwhile.
  setWindowModality(Qt::WindowModal);

  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);

  m_rg = new QGroupBox(QStringLiteral("Waypoints"), bevel);
  m_rg->setObjectName(QStringLiteral("Rg"));
  auto* useTable = new QRadioButton(QStringLiteral("Use Table"), m_rg);
  useTable->setObjectName(QStringLiteral("RgUseTable"));
  auto* useMap = new QRadioButton(QStringLiteral("Use Map"), m_rg);
  useMap->setObjectName(QStringLiteral("RgUseMap"));
  // The group draws nothing. It makes the two choices exclusive and gives them the ids that
  // FormActivate and OKBtnClick use.
  m_rgButtons = new QButtonGroup(m_rg);
  m_rgButtons->addButton(useTable, kUseTable);
  m_rgButtons->addButton(useMap, kUseMap);
  auto* rgLayout = new QVBoxLayout(m_rg);
  rgLayout->addWidget(useTable);
  rgLayout->addWidget(useMap);

  m_sample = new QLabel(QStringLiteral("MS Sans Serif"), bevel);
  m_sample->setObjectName(QStringLiteral("SFont"));
  m_sample->setFrameShape(QFrame::Panel);
  m_sample->setFrameShadow(QFrame::Sunken);
  m_sample->setAlignment(Qt::AlignCenter);
  m_sample->setMinimumSize(150, 48);

  auto* changeFont = new QPushButton(QStringLiteral("Change Font"), bevel);
  changeFont->setObjectName(QStringLiteral("BFont"));
  m_autoLoad = new QCheckBox(QStringLiteral("Auto Load"), bevel);
  m_autoLoad->setObjectName(QStringLiteral("CALoad"));
  m_keepCopies = new QCheckBox(QStringLiteral("Keep recovery copies"), bevel);
  m_keepCopies->setObjectName(QStringLiteral("CKeepCopies"));

  auto* fontColumn = new QVBoxLayout;
  fontColumn->addWidget(m_sample);
  fontColumn->addWidget(changeFont);
  fontColumn->addStretch(1);
  auto* bevelLayout = new QHBoxLayout(bevel);
  auto* leftColumn = new QVBoxLayout;
  leftColumn->addWidget(m_rg);
  leftColumn->addWidget(m_autoLoad);
  leftColumn->addWidget(m_keepCopies);
  leftColumn->addStretch(1);
  // The two columns were made without a parent; adding them here hands their ownership to the
  // bevel's layout.
  bevelLayout->addLayout(leftColumn);
  bevelLayout->addLayout(fontColumn, 1);

  auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("HelpBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bevel, 1);
  layout->addLayout(buttons);
  // The window is held at its size hint, so the user can't resize it, and it follows the sample
  // when a larger font or longer caption needs more room.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(changeFont, &QPushButton::clicked, this, &TOptions::BFontClick);
  connect(ok, &QPushButton::clicked, this, &TOptions::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The callback is moved into the connection, so the parameter must not be used after this. It
  // has to hold a function, since calling an empty std::function throws.
  connect(help, &QPushButton::clicked, this, [showHelp = std::move(showHelp)] { showHelp(); });
}

// Overwrites whatever an earlier, cancelled showing left in the controls. The colour is set before
// ShowSample, which paints with m_sampleColor.
void TOptions::FormActivate() {
  m_autoLoad->setChecked(m_settings.Autoload);
  m_keepCopies->setChecked(m_settings.KeepRecoveryCopies);
  m_rgButtons->button(m_settings.UseMap ? kUseMap : kUseTable)->setChecked(true);
  m_sampleColor = m_settings.EditorFont.Color;
  ShowSample(ToQFont(m_settings.EditorFont));
}

bool TOptions::AutoLoadChecked() const { return m_autoLoad->isChecked(); }

bool TOptions::KeepCopiesChecked() const { return m_keepCopies->isChecked(); }

QFont TOptions::SampleFont() const { return m_sample->font(); }

// No font back from the prompt leaves the sample as it was. A chosen one goes only into the
// sample, so Cancel can still drop it.
void TOptions::BFontClick() {
  if (const std::optional<QFont> chosen = m_prompts.GetFont(this, m_sample->font())) ShowSample(*chosen);
}

// The sample label itself holds the pending font, so it is read back from there and joined with
// the colour kept aside. The settings are filled in before accept(), so code reacting to the
// accepted dialog finds the new values.
void TOptions::OKBtnClick() {
  m_settings.UseMap = m_rgButtons->checkedId() == kUseMap;
  m_settings.EditorFont = FromQFont(m_sample->font(), m_sampleColor);
  accept();
}

// Shared by loading and choosing a font, so font, colour and caption can't drift apart.
void TOptions::ShowSample(const QFont& font) {
  QFont own = font;
  own.setResolveMask(QFont::AllPropertiesResolved);  // the sample shows this font, not the dialog's
  m_sample->setFont(own);
  m_sample->setPalette(TextPalette(m_sampleColor));
  m_sample->setText(FontCaption(own));
}

}  // namespace orlu::shell
