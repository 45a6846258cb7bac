#pragma once
// Qt's own texts (the buttons of question boxes, the file dialogs) and its
// numbers, dates and sizes in Russian, like the program's own, whatever the
// system's locale.

class QCoreApplication;

namespace ks {

// Makes Russian (Russia) Qt's default locale and installs Qt's Russian
// translation from Qt's translations folder. Returns false when the
// translation is not there (the package with Qt's translations is missing);
// Qt's texts then stay English and nothing else changes.
bool useRussianForQt(QCoreApplication& app);

}  // namespace ks
