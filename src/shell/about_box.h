// TAboutBox: "About Orlu", with the program picture, the product name, the version and a line on
// what the program is.
#pragma once

#include <QDialog>

namespace orlu::shell {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace orlu::shell
