#pragma once
// Loading one table of the workspace from a table file. The file is read into
// a staging copy of the table, which replaces the table only when the whole
// file has been read: a failed load leaves the table exactly as it was.

#include <filesystem>
#include <functional>
#include <string>

#include "files/TableFileStart.h"
#include "files/TextEncoding.h"

namespace ks {

class TableWorkspace;

struct LoadResult {
  enum class Status {
    Ok,
    CannotOpen,  // missing, no access, a folder, not a plain file: systemError says which
    CutShort,    // the file ended, or an empty line came, at `record`
    BadFormat,   // a grid line of `record` has too few fields, or the read failed (systemError)
    ExtraFields,  // the line of `record` holds more fields than the table has
    ExtraLines,   // line `record`, after the table's last record, is not empty
    NotATableFile,  // the first line starts with a byte-order mark or CSV headings (`foreign`)
    TooLarge,    // larger than any table (files/FileBytes.h); nothing read
    // Not Windows-1251 text: `encoding` says what it is (files/TextEncoding.h).
    // Shown and sent, its letters would become other letters.
    WrongEncoding,
  };
  Status status = Status::Ok;
  int record = 0;         // 1-based record (line) where it failed; 0 with Ok and CannotOpen
  std::string firstChar;  // BadFormat: the line's first byte; empty when it is ";" or on a read failure
  std::string systemError;
  ForeignStart foreign = ForeignStart::None;
  // Parameter pages: the values the line held (boxes after them keep their
  // text).
  int values = 0;
  TextEncoding encoding = TextEncoding::Cp1251;  // WrongEncoding
};

// Loads table `page` (0 to 7) of `workspace` from `path`. A file whose first
// line starts with a byte-order mark or CSV headings is refused. Grid pages take
// their N records from the first N lines; a parameter page takes the values of
// the first line, and boxes without a value keep their text. A line with more
// fields than the table has, or a line that is not empty after the last
// record, is refused: nothing in the file is left unread. `progress` is
// called after each record read. The loaded-file label is not touched.
LoadResult loadTableFile(const std::filesystem::path& path, int page, TableWorkspace& workspace,
                         const std::function<void(int record)>& progress = {});

}  // namespace ks
