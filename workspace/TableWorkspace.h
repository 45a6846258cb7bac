#pragma once
// The table workspace: the texts of all eight tables, one per grid data cell
// and one per parameter box, as Windows-1251 bytes exactly as typed, read from
// the register or read from a file. Nothing here converts, trims or checks a
// text. Records and fields are numbered from 1; a parameter table is a table
// of one record. Bounds come from the catalogue; a number outside them is a
// programming error and throws std::out_of_range.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "workspace/Catalogue.h"

namespace ks {

// The texts of one table, records by fields. Also used as a staging copy, so
// that a file load can be committed whole or not at all.
class TableData {
 public:
  TableData() = default;
  TableData(int records, int fields);

  int records() const { return records_; }
  int fields() const { return fields_; }
  const std::string& text(int record, int field) const;
  void setText(int record, int field, std::string text);
  // The texts of fields 1 to fields() of one record.
  std::vector<std::string> record(int record) const;

  bool operator==(const TableData&) const = default;

 private:
  size_t index(int record, int field) const;
  int records_ = 0;
  int fields_ = 0;
  std::vector<std::string> texts_;
};

class TableWorkspace {
 public:
  TableWorkspace();

  const std::string& text(int page, int record, int field) const;
  // Stores the text and tells the observer that the record changed.
  void setText(int page, int record, int field, std::string text);
  std::vector<std::string> record(int page, int record) const { return table(page).record(record); }

  const TableData& table(int page) const;
  // An empty copy of the table's shape, for staging.
  TableData emptyTable(int page) const;
  // Replaces a whole table at once (a committed load).
  void replaceTable(int page, TableData data);

  // Whether a page's texts differ from what it last held when it was read
  // from the register, opened from a file, saved or written (at start: from
  // empty). Every way of changing a text counts, and changing a text back
  // clears the mark again.
  bool isChanged(int page) const;
  // Whether one record differs from what it held when the page was last
  // kept (as isChanged, for one record).
  bool isRecordChanged(int page, int record) const;
  // The page's texts as they stand now are the ones kept (a file was opened
  // or saved).
  void markUnchanged(int page);
  // One record as it stands now is the one kept (it was read from or written
  // to the register).
  void markRecordUnchanged(int page, int record);

  // Whether this program knows what a record holds and why: since it started,
  // the record was read from or written to the register, its table was loaded
  // from a file, or it was edited (and still differs from what was kept).
  // A record that is none of these (an empty row after a start, a row that
  // was only saved) holds nothing anyone chose, and a write of only the
  // changed records never sends it over what the register is remembered to
  // hold.
  bool isRecordKnown(int page, int record) const;
  // Every record of the page is known: the table was loaded whole from a file.
  void markKnown(int page);

  // The full path of the page's table file: the one last opened whole or
  // saved on that page. Starts as three blanks, the design caption of the
  // label that shows it.
  const std::string& loadedFileLabel(int page) const;
  void setLoadedFileLabel(int page, std::string path);

  // Called after a record's texts changed (page, record) and after a table
  // was replaced (page, 0). One observer: the window's models hook here.
  std::function<void(int page, int record)> onChanged;
  // Called when isChanged(page) turns from false to true or back.
  std::function<void(int page)> onChangedStateChanged;

 private:
  void setDiffering(int page, int count);

  std::array<TableData, kPageCount> tables_;
  // What each page held when it was last kept, and how many of its texts
  // differ from that now.
  std::array<TableData, kPageCount> kept_;
  std::array<int, kPageCount> differing_{};
  // Per record (from 1): its kept texts came from the register or a file.
  std::array<std::vector<bool>, kPageCount> keptKnown_;
  std::array<std::string, kPageCount> loadedFileLabels_;
};

}  // namespace ks
