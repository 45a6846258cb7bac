// An error that escapes an event handler reaches the application object,
// which shows its text; the program goes on handling events.

#include <QtTest>

#include <QWidget>
#include <stdexcept>

#include "ui/GuardedApplication.h"

namespace {

// Throws from its event handlers while `failing` is set.
class FailingWidget : public QWidget {
 public:
  bool failing = true;
  int handled = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { fail("Ошибка в обработчике щелчка"); }
  void customEvent(QEvent*) override { fail("Ошибка в отложенном событии"); }

 private:
  void fail(const char* text) {
    if (failing) throw std::runtime_error(text);
    ++handled;
  }
};

}  // namespace

class EscapedErrorTest : public QObject {
  Q_OBJECT

  QStringList reported;

 private slots:
  void init() {
    reported.clear();
    static_cast<ks::GuardedApplication*>(qApp)->setErrorReport([this](const QString& text) { reported.append(text); });
  }

  void errorsFromEventsAreShownAndTheProgramGoesOn() {
    FailingWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTest::mouseClick(&widget, Qt::LeftButton);
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(reported, (QStringList{"Ошибка в обработчике щелчка", "Ошибка в отложенном событии"}));

    widget.failing = false;
    QTest::mouseClick(&widget, Qt::LeftButton);
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(widget.handled, 2);
    QCOMPARE(reported.size(), 2);
  }
};

int main(int argc, char** argv) {
  ks::GuardedApplication app(argc, argv);
  EscapedErrorTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "EscapedErrorTest.moc"
