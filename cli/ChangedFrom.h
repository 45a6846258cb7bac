#pragma once
// --changed-from OLD: the file of what the register is said to hold. OLD is
// that file, or the folder of a backup of a series, where register N's file
// of a table is OLD/ecr-NN/<table file> as backup writes it. One file cannot
// stand for several registers: with --ecr LIST, OLD must be such a folder.
//
// A backup's file is in full layout (row r is device record r) whatever the
// write's --range; any other OLD is in the row layout of the write. A backup
// whose manifest names another register (without --from-ecr) or marks the
// table failed, or whose file is not the one it wrote, is refused as restore
// refuses it.

#include <filesystem>
#include <string>
#include <variant>

#include "cli/CliOptions.h"

namespace ks {

struct ChangedFromFile {
  std::filesystem::path path;
  // Row r of the file is device record r (a backup's file).
  bool fullLayout = false;
};

// The file of `page` for the register options.ecr, or why OLD cannot be used.
std::variant<ChangedFromFile, std::string> changedFromFile(const CliOptions& options, int page);

}  // namespace ks
