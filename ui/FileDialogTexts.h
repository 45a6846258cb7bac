#pragma once
// What the open and save dialogs show for each page of the notebook: the
// filter (shared by both), the two titles and the default extension.

#include <QString>

namespace ks {

struct FileDialogTexts {
  // Description and pattern pairs separated by "|": the page's own file type
  // first, all files second, and on the grid pages CSV third.
  QString filter;
  QString openTitle;
  QString saveTitle;
  // Without the dot, "otd"; the save dialog adds it to a name typed without
  // an extension.
  QString defaultExtension;
};

// The texts of page `page` (0 to 7); throws std::out_of_range for another.
const FileDialogTexts& fileDialogTexts(int page);

}  // namespace ks
