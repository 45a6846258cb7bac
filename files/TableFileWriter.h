#pragma once
// Saving one table of the workspace to a table file. The previous file is
// never destroyed: the new one is written beside it and renamed over it only
// when it is complete and on the disk.

#include <filesystem>
#include <functional>
#include <string>

namespace ks {

class TableWorkspace;

struct SaveResult {
  enum class Status {
    Ok,
    CannotOpen,   // the file cannot be created or replaced (folder missing, no access, not a plain file)
    WriteFailed,  // writing, syncing or renaming failed (disk full, ...)
    // A record would not read back as saved: `field` would come back
    // otherwise (it holds ";" or LF, or ends in CR), or (field 0) its line
    // exceeds the 198 bytes a reader takes. Nothing written.
    NotStorable,
    // Every byte of the file together would read as UTF-8 text with Cyrillic
    // letters (Windows-1251 "Р", "С", "Т" or "У" each followed by one of its
    // signs such as "І", "ё" or "»"), and a load refuses UTF-8 text. Nothing
    // written.
    ReadsAsUtf8,
    // The first record's line starts as a CSV file does (a UTF-8 byte-order
    // mark, or "Ряд" and a table's first column heading), which a load
    // refuses. Nothing written.
    StartsLikeCsv,
  };
  Status status = Status::Ok;
  std::string systemError;  // CannotOpen, WriteFailed: the system's text
  int record = 0;           // NotStorable: 1-based record
  int field = 0;            // NotStorable: 1-based field, 0 for the line's length
};

struct AtomicWriteResult;
class TableData;

// A table file's bytes as a save writes them, or (`fault`) why they would not
// load back as the same texts.
struct ComposedTableFile {
  std::string content;
  SaveResult fault;  // Ok, NotStorable, ReadsAsUtf8 or StartsLikeCsv
};
ComposedTableFile composeTableFile(int page, const TableData& table,
                                   const std::function<void(int record)>& progress = {});

// What a save reports for the outcome of replacing its file.
SaveResult saveResultOf(const AtomicWriteResult& written);

// Saves table `page` (0 to 7) of `workspace` to `path`: every record of a grid
// table, or the single line of a parameter table, lines ended by CR LF.
// `progress` is called after each record composed. On any failure the file at
// `path` is as it was and no temporary file is left behind (but see
// replaceFileAtomically for a file in a read-only folder).
SaveResult saveTableFile(const std::filesystem::path& path, int page, const TableWorkspace& workspace,
                         const std::function<void(int record)>& progress = {});

}  // namespace ks
