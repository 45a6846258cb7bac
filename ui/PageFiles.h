#pragma once
// What the window knows of the file of each page, the one it was last opened
// from or saved to: a digest of the texts the file then held, and the file's
// modification time and size then. From them it tells when the page's texts
// are no longer the file's (edited and written to the register, or the file
// replaced by another page) and when the file was changed on the disk by
// someone else.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "workspace/Catalogue.h"

namespace ks {

class TableData;

class PageFiles {
 public:
  // The page was opened from or saved to `path` and holds `table`.
  void remember(int page, const QString& path, const TableData& table);
  // Another page's save replaced the file of `page`: it holds another table now.
  void replacedByAnotherPage(int page);

  // The page's file, or nullopt when it has none.
  std::optional<QString> path(int page) const;
  // Whether `path` is the page's file.
  bool shows(int page, const QString& path) const;
  // The first page other than `except` whose file is `path` (and was not
  // replaced by another page since).
  std::optional<int> pageShowing(const QString& path, int except) const;
  // The page's file was replaced by another page's save.
  bool replacedByAnother(int page) const { return entries_.at(size_t(page)).replaced; }
  // The page has a file and its texts are no longer what the file holds.
  bool fileDiffers(int page, const TableData& table) const;
  // The page's file was changed, replaced or removed on the disk since the
  // page was opened from it or saved to it (by someone else: this window's
  // own saves are remembered).
  bool changedOnDisk(int page) const;
  // Whether the page's file changed on the disk in a way not reported yet:
  // true once for each new state of the file.
  bool newDiskChange(int page);

 private:
  struct DiskStamp {
    bool exists = false;
    QDateTime modified;
    qint64 size = 0;
    bool operator==(const DiskStamp&) const = default;
  };
  struct Entry {
    QString path;  // empty: no file
    std::uint64_t digest = 0;
    bool replaced = false;
    DiskStamp stamp;
    DiskStamp reported;  // the last state of a change reported
  };
  static DiskStamp stampOf(const QString& path);

  std::array<Entry, kPageCount> entries_;
};

// A digest of every text of `table`, which tells two tables apart.
std::uint64_t tableDigest(const TableData& table);

}  // namespace ks
