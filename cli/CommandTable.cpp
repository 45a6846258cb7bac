/*
 * Builds the fixed list of commands, tying each name to its argument count, help text and
 * handlers, and looks a command up in it by name.
 */
#include "cli/CommandTable.h"

#include "cli/Commands.h"

namespace ks {

const std::vector<CommandSpec>& commandTable() {
  // Entries are filled by position, so a check can only follow an explicit ownJson: write spells
  // out false before checkWrite, while probe stops early and keeps the defaults.
  static const std::vector<CommandSpec> commands = {
      {"probe", "", 0, "exit 0 when the register answers", runProbe, true},
      {"read", "TABLE FILE", 2, "read a table from the register into a table file", runRead, false},
      {"write", "TABLE FILE", 2, "write a table file into the register", runWrite, true, false, checkWrite},
      {"diff", "TABLE FILE", 2, "compare the register's table with a table file (exit 0 same, 1 different)",
       runDiff, true},
      {"clear", "TABLE", 1, "overwrite a grid table with its default records", runClear, true, false, checkClear},
      {"backup", "DIR", 1, "read all eight tables into DIR (one file each, named by table)", runBackup, true, false,
       checkBackup, noteOlderBackup},
      {"restore", "DIR", 1, "write every table file found in DIR", runRestore, true, false, checkRestore},
      {"convert", "IN OUT", 2, "convert a table file to CSV (OUT ends in .csv) or a CSV file to a table file",
       runConvert, false},
      {"scan", "", 0, "find the registers on the line: which numbers answer at which speed", runScan, false,
       true},
      {"tables", "", 0, "list the tables: name, page, device table, records, fields, extension", runTables, false},
  };
  return commands;
}

const CommandSpec* findCommand(std::string_view name) {
  // The match is exact and case-sensitive: "read" finds its entry, "Read" or an empty name gives
  // nullptr. The returned pointer stays valid because the list is static and const.
  for (const CommandSpec& command : commandTable())
    if (name == command.name) return &command;
  return nullptr;
}

}  // namespace ks
