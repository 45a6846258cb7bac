#pragma once
// TForm2, the About window: the program's name, version and purpose, closed
// with its own button.

#include <QDialog>

class QLabel;
class QPushButton;

namespace ks {

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // The lines of the About text, in order.
  static QStringList aboutLines();

  QLabel* Label1;
  QPushButton* Button1;  // "Закрыть"

 public slots:
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fitToText();
};

}  // namespace ks
