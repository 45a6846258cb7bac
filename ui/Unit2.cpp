#include "ui/Unit2.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "ui/WindowFont.h"

namespace ks {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form2"));
  // A tool window with a small caption and no caption buttons.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("О программе"));
  setFont(windowFont());

  Label1 = new QLabel(aboutLines().join(u'\n'), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont labelFont = windowFont();
  labelFont.setPixelSize(12);
  Label1->setFont(labelFont);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  fitToText();
}

void TForm2::fitToText() {
  // As designed (client 290 x 142, text from 4 to 108, the button at 208,
  // 112), but never smaller than the text: a larger font widens and lengthens
  // the window, and the button keeps its place below the text at the right.
  constexpr int kWidth = 290, kTextTop = 4, kTextHeight = 104, kButtonGap = 4, kSideGap = 8;
  constexpr int kButtonWidth = 75, kButtonHeight = 25, kButtonRight = 7, kButtonBottom = 5;
  const QSize text = Label1->sizeHint();
  const int width = std::max(kWidth, text.width() + 2 * kSideGap);
  Label1->setGeometry(0, kTextTop, width, std::max(kTextHeight, text.height()));
  const int buttonTop = Label1->geometry().bottom() + 1 + kButtonGap;
  Button1->setGeometry(width - kButtonRight - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
  setFixedSize(width, buttonTop + kButtonHeight + kButtonBottom);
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
