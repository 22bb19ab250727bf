// TAboutBox: the About box.
#include "shell/about_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/mission_files.h"
#include "shell/program_icon.h"

namespace orlu::shell {

// Builds the whole dialog once, in the constructor: a sunken panel with the picture beside a
// column of texts, and an OK button below it. Each widget gets a parent, so Qt deletes them with
// the dialog. OK is the default button, so Enter presses it, and its click goes to accept(), which
// closes the box.
TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About Orlu"));
  setModal(true);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);

  auto* picture = new QLabel(panel);
  picture->setObjectName(QStringLiteral("ProgramIcon"));
  picture->setPixmap(ProgramPicture(128));
  // Scales the pixmap, asked for at 128, to the label's contents; the label itself is held at 96
  // by 96 by the fixed size below.
  picture->setScaledContents(true);
  picture->setFixedSize(96, 96);
  picture->setFrameShape(QFrame::Box);

  auto* product = new QLabel(QStringLiteral("Orlu"), panel);
  product->setObjectName(QStringLiteral("ProductName"));
  QFont large = product->font();
  large.setPointSize(large.pointSize() * 2);
  large.setBold(true);
  product->setFont(large);
  auto* version = new QLabel(QStringLiteral("Version %1").arg(QLatin1String(kProgramVersion)), panel);
  version->setObjectName(QStringLiteral("Version"));
  auto* comments = new QLabel(QStringLiteral("A mission editor for the game TIE Fighter."), panel);
  comments->setObjectName(QStringLiteral("Comments"));
  comments->setWordWrap(true);

  auto* texts = new QVBoxLayout;
  texts->addWidget(product);
  texts->addWidget(version);
  texts->addWidget(comments);
  texts->addStretch(1);
  auto* panelLayout = new QHBoxLayout(panel);
  panelLayout->addWidget(picture, 0, Qt::AlignTop);
  panelLayout->addLayout(texts, 1);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel, 1);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // Holds the dialog at its layout's size hint, so the user cannot resize it. The panel's minimum
  // width below therefore sets how wide the box becomes at least.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  panel->setMinimumWidth(300);
}

}  // namespace orlu::shell
