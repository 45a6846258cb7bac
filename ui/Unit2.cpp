#include "ui/Unit2.h"

#include <QLabel>
#include <QPushButton>

#include "ui/WindowFont.h"

namespace ks {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form2"));
  // A tool window with a small caption and no caption buttons.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("О программе"));
  setFont(windowFont());
  setFixedSize(290, 142);

  Label1 = new QLabel(aboutLines().join(u'\n'), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont labelFont = windowFont();
  labelFont.setPixelSize(12);
  Label1->setFont(labelFont);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setGeometry(0, 4, 290, 104);

  Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(208, 112, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

QStringList TForm2::aboutLines() {
  return {
      QStringLiteral("ПО KS740Cfg Версия 1.55 31.03.2010"),
      QStringLiteral("Программирование/считывание "),
      QStringLiteral("таблиц "),
      QStringLiteral("ЭККА Norvik KS-740R"),
      QStringLiteral("Проект ks740cfg"),
      QStringLiteral("2010"),
      QStringLiteral("Настройка ЭККА по линии RS-232"),
  };
}

void TForm2::Button1Click() { close(); }

void TForm2::showEvent(QShowEvent* event) {
  // Centred on the main window each time it is shown.
  if (QWidget* owner = parentWidget()) {
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    move(frame.topLeft());
  }
  QDialog::showEvent(event);
}

}  // namespace ks
