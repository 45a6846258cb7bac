#pragma once
// The table file steps of the commands, with their messages: load a file
// into the workspace before anything is sent, check that every record of it
// can be written, save a table that was read, and name backup files.

#include <filesystem>
#include <optional>
#include <string>

#include "cli/ExitCode.h"

namespace ks {

class CommandContext;

// "unknown table ..." for a TABLE argument that names none.
std::string unknownTableText(const std::string& argument);

// Why `path` cannot receive a table file (no name, a folder, a missing or unwritable
// folder), or nullopt. Checked before a read starts, so that a long read is
// not lost at the end.
std::optional<std::string> outputPathError(const std::filesystem::path& path);

// Why table `page` cannot be kept in a CSV file (a parameter table), or nullopt.
std::optional<std::string> csvPageError(int page);

// Why `path` cannot hold table `page`: its extension is another table's.
std::optional<std::string> otherTableError(const std::filesystem::path& path, int page);

// Loads `path` as the table of `page`, a CSV file when its extension is
// ".csv"; Usage after saying why it failed. Refused: a file with another
// table's extension, and a parameter line with fewer values than the table
// has boxes.
ExitCode loadTable(CommandContext& context, int page, const std::filesystem::path& path);

// Marks every row of the write's range of grid page `page` (the whole table,
// or --range) as the operator's, as loaded from the file: an only-changed
// write then sends a row whose record is not remembered.
void markFileRowsStated(CommandContext& context, int page);

// Why a write of only the changed records (`option`) cannot be made of
// table `page` (a parameter table), or nullopt.
std::optional<std::string> onlyChangedPageError(const std::string& option, int page);

// Loads `oldFile`, the file of `page` that the register is said to hold (a
// table file or CSV), as the reference of a write of only the changed
// records: in full layout (row r is device record r) when `fullLayout`,
// else in the row layout of the write (row r of OLD and row r of FILE stand
// for the same device record). Grid tables only; Usage after saying why it
// cannot be used.
ExitCode loadRegisterCopy(CommandContext& context, int page, const std::filesystem::path& oldFile, bool fullLayout);

// Checks that every record of `page` that a write would send can be encoded
// (with --range: the rows of the range); Usage after naming the first cell
// that cannot. A field a write would cut or round is refused the same way;
// with --cut a write says how many it cuts and the first few (stderr and the
// report's file notes). `use` words the refusal for a write or for diff,
// which sends nothing.
enum class CheckFor { Write, Diff };
ExitCode checkWritable(CommandContext& context, int page, const std::filesystem::path& path,
                       CheckFor use = CheckFor::Write);

// A table read from the register that a write of its file would refuse (a
// parameter box outside its values, 9 where the box takes 0 to 2; a byte
// such as 0x98 that cannot be sent; the first few): said as a warning, and
// noted for the report, since a write or restore of the file refuses it.
void warnUnwritable(CommandContext& context, int page, const std::filesystem::path& path);

// Saves the table of `page` to `path`, as CSV when its extension is ".csv";
// Usage after saying why it failed.
ExitCode saveTable(CommandContext& context, int page, const std::filesystem::path& path);

// The file extension of `page` in lower case, as a backup names it: "art".
std::string fileExtension(int page);
// The file of `page` in a backup folder: "articles.art", "operators.opr", ...
std::string backupFileName(int page);

// The folder of register `ecr` below the DIR of a series' backup and
// restore: "DIR/ecr-03".
std::string registerFolder(const std::string& folder, int ecr);

// The worse of two exit codes (the higher one).
inline ExitCode worse(ExitCode a, ExitCode b) { return static_cast<int>(a) >= static_cast<int>(b) ? a : b; }

}  // namespace ks
