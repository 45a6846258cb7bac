#pragma once
// Qt's own texts (the buttons of question boxes, the file dialogs) in
// Russian, like the program's own.

class QCoreApplication;

namespace ks {

// Installs Qt's Russian translation from Qt's translations folder. Returns
// false when it is not there (the package with Qt's translations is missing);
// Qt's texts then stay English and nothing else changes.
bool installQtRussianTranslations(QCoreApplication& app);

}  // namespace ks
