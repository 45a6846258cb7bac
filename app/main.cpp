// Start-up of ks740cfg: the main window, then the About window and the error
// dialog (hidden until shown modally), then the message loop until the main
// window is closed.

#include <QIcon>
#include <QString>
#include <exception>
#include <string>

#include "link/TracingSerialLine.h"
#include "ui/GuardedApplication.h"
#include "ui/GuardedHandler.h"
#include "ui/QtTranslations.h"
#include "ui/QtUserDialogs.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
  ks::GuardedApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("ks740cfg"));
  // The menu entry and the icon installed with the program: the desktop ties
  // the window to them by these names. Run from the build folder there is no
  // icon, and the window keeps the default one.
  app.setDesktopFileName(QStringLiteral("ks740cfg"));
  app.setWindowIcon(QIcon::fromTheme(QStringLiteral("ks740cfg")));
  ks::useRussianForQt(app);
  try {
    // KS740_TRACE=FILE: every byte of the line into FILE, for support. The
    // trace stays until the process ends, as the port may (its bytes are in
    // the file as soon as they pass).
    std::string traceError;
    [[maybe_unused]] ks::TraceFile* trace = ks::traceFromEnvironment(traceError).release();
    ks::TForm1 Form1;
    ks::TForm2 Form2(&Form1);
    ks::TForm3 Form3(&Form1);
    Form1.setDialogs(std::make_unique<ks::QtUserDialogs>(&Form1, &Form2, &Form3));
    app.setErrorReport([&Form1](const QString& text) { Form1.reportError(text); });
    // The size and place the window had when the program last ended.
    ks::restoreWindowPlacement(Form1);
    Form1.show();
    Form1.activateWindow();
    if (!traceError.empty())
      Form1.dialogs().messageBox(QStringLiteral("Файл трассировки не создан: ") + QString::fromLocal8Bit(traceError),
                                 QStringLiteral("KS740Cfg"), ks::DialogIcon::Warning, ks::DialogButtons::Ok);
    const int code = app.exec();
    ks::saveWindowPlacement(Form1);
    app.setErrorReport(nullptr);
    return code;
  } catch (...) {
    ks::showStandaloneError(ks::escapedErrorText(std::current_exception()));
    return 1;
  }
}
