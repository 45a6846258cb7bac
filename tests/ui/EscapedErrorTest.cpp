// An error that escapes an event handler reaches the application object,
// which shows its text; the program goes on handling events.

#include <QtTest>

#include <QWidget>
#include <stdexcept>

#include "ui/GuardedApplication.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// An exception that unwinds through the toolkit's own frames skips their
// clean-up (the toolkit is built without exception support): the event
// objects of a mouse event it escapes from are never freed, a few hundred
// bytes each. That is the price of the application's last-resort catch; the
// window's own handlers catch their errors themselves (runGuarded). While
// this test provokes such escapes, leak checking looks away.
class ProvokedEscapes {
 public:
#if defined(__SANITIZE_ADDRESS__)
  ProvokedEscapes() { __lsan_disable(); }
  ~ProvokedEscapes() { __lsan_enable(); }
#endif
};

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
    {
      [[maybe_unused]] ProvokedEscapes escapes;
      QTest::mouseClick(&widget, Qt::LeftButton);
      QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
      QCoreApplication::processEvents();
    }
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
