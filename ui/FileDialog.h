#pragma once
// OpenDialog1 and SaveDialog1, the main window's file dialogs, shown through
// the dialog seam. Each lives as long as the window and keeps the name of the
// file last chosen in it (the save dialog one for each page). A completed dialog makes the chosen file's folder
// the program's current directory, where the save dialog starts next time.

#include <QString>
#include <array>
#include <optional>

#include "ui/UserDialogs.h"
#include "workspace/Catalogue.h"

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

  // The name offered in the name field next time on page `page`: the open
  // dialog offers the file last chosen in it on any page, the save dialog
  // the file last chosen on that page (each page's own file).
  const QString& fileName(int page) const { return fileNames_.at(slot(page)); }
  void setFileName(int page, const QString& name) { fileNames_.at(slot(page)) = name; }

 private:
  size_t slot(int page) const { return kind_ == Kind::Open ? 0 : size_t(page); }

  Kind kind_;
  std::array<QString, kPageCount> fileNames_;
};

// `path` with "." and `extension` added when its file name has no dot in it;
// a name with any extension, and an existing folder, stay as they are.
QString withDefaultExtension(const QString& path, const QString& extension);

}  // namespace ks
