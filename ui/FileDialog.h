#pragma once
// OpenDialog1 and SaveDialog1, the main window's file dialogs, shown through
// the dialog seam. Each lives as long as the window and keeps the name of the
// file last chosen in it. A completed dialog makes the chosen file's folder
// the program's current directory, where the save dialog starts next time.

#include <QString>
#include <optional>

#include "ui/UserDialogs.h"

namespace ks {

class FileDialog {
 public:
  enum class Kind { Open, Save };

  explicit FileDialog(Kind kind) : kind_(kind) {}

  // Shows the dialog with the filter and title of page `page` (0 to 7) and
  // the kept name in its name field; the save dialog also gets the page's
  // default extension and starts in the current directory. Returns the chosen
  // file's absolute path (a save name typed without an extension gets the
  // page's one), or nullopt when the operator cancelled, which changes nothing.
  std::optional<QString> execute(UserDialogs& dialogs, int page);

  // The name offered in the name field next time.
  const QString& fileName() const { return fileName_; }
  void setFileName(const QString& name) { fileName_ = name; }

 private:
  Kind kind_;
  QString fileName_;
};

// `path` with "." and `extension` added when its file name has no dot in it;
// a name with any extension, and an existing folder, stay as they are.
QString withDefaultExtension(const QString& path, const QString& extension);

}  // namespace ks
