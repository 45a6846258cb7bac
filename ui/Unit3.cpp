#include "ui/Unit3.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "ui/WindowFont.h"

namespace ks {
namespace {

// Outer size 398 x 107 and place 233, 231 as designed; the client area is
// what remains inside a sizeable frame with a normal caption. The line with
// the record and its cause adds 22 pixels above the buttons.
constexpr int kClientWidth = 390;
constexpr int kCauseLineHeight = 22;
constexpr int kClientHeight = 80 + kCauseLineHeight;
constexpr int kButtonTop = 48 + kCauseLineHeight;
// Room between the text and buttons and the window's right and lower edges.
constexpr int kRightMargin = 3;
constexpr int kBottomMargin = 7;
constexpr int kLeft = 233;
constexpr int kTop = 231;
const QString kRecordFailedText = QStringLiteral("Ошибка записи/чтения таблицы ЭККА - запись пропущена");

QPushButton* makeButton(const char* name, const char* caption, QRect place, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  // Return presses the button that has the focus, as on any desktop dialog.
  button->setAutoDefault(true);
  return button;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form3"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Ошибка чтения/записи"));
  setFont(windowFont());
  move(kLeft, kTop);

  Label1 = new QLabel(kRecordFailedText, this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont labelFont = windowFont();
  labelFont.setPixelSize(15);
  labelFont.setItalic(true);
  Label1->setFont(labelFont);
  Label1->setGeometry(1, 16, 386, 18);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(1, 16 + kCauseLineHeight, 386, 18);

  Button1 = makeButton("Button1", "Пропустить", {80, kButtonTop, 75, 25}, this);
  Button3 = makeButton("Button3", "Повторить", {160, kButtonTop, 75, 25}, this);
  Button2 = makeButton("Button2", "Завершить операцию", {248, kButtonTop, 139, 25}, this);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
  fitToText();
}

void TForm3::fitToText() {
  // Each label as wide as its text at the least, and the window as wide as
  // the widest with the designed margin. The buttons keep their designed
  // distance from the right edge, where the text ends as designed.
  int right = kClientWidth - kRightMargin;
  int bottom = kClientHeight - kBottomMargin;
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label->isHidden()) continue;
    const QSize text = label->sizeHint();
    label->resize(std::max(label->width(), text.width()), std::max(label->height(), text.height()));
    right = std::max(right, label->geometry().right() + 1);
  }
  const int shift = right - (kClientWidth - kRightMargin) - buttonShift_;
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->move(button->x() + shift, button->y());
    bottom = std::max(bottom, button->geometry().bottom() + 1);
  }
  buttonShift_ += shift;
  resize(right + kRightMargin, bottom + kBottomMargin);
}

ErrorDialogChoice TForm3::ask(const QString& cause, ErrorDialogKind kind) {
  choice_ = ErrorDialogChoice::Closed;
  const bool portGone = kind == ErrorDialogKind::PortGone;
  Label1->setText(portGone ? QStringLiteral("Связь с ЭККА потеряна: порт недоступен") : kRecordFailedText);
  Button2->setText(portGone ? QStringLiteral("Прервать") : QStringLiteral("Завершить операцию"));
  // A record cannot be skipped on a line that is gone: the next one would
  // fail the same way at once.
  Button1->setVisible(!portGone);
  Label2->setText(cause);
  fitToText();
  (portGone ? Button3 : Button1)->setFocus();
  exec();
  return choice_;
}

void TForm3::Button1Click() { choose(ErrorDialogChoice::Skip); }
void TForm3::Button2Click() { choose(ErrorDialogChoice::Abort); }
void TForm3::Button3Click() { choose(ErrorDialogChoice::Retry); }

void TForm3::choose(ErrorDialogChoice choice) {
  choice_ = choice;
  accept();
}

bool raiseErrorFlag(ErrorDialogChoice choice, TransferState& state) {
  switch (choice) {
    case ErrorDialogChoice::Skip:
      state.skipRequested = true;
      return false;
    case ErrorDialogChoice::Retry:
      state.retryRequested = true;
      return false;
    case ErrorDialogChoice::Abort:
      state.abortRequested = true;
      return true;
    case ErrorDialogChoice::Closed:
      return false;
  }
  return false;
}

}  // namespace ks
