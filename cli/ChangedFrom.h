#pragma once
// --changed-from OLD: the file of what the register is said to hold. OLD is
// that file, or the folder of a backup of a series, where register N's file
// of a table is OLD/ecr-NN/<table file> as backup writes it. One file cannot
// stand for several registers: with --ecr LIST, OLD must be such a folder.

#include <filesystem>
#include <string>
#include <variant>

#include "cli/CliOptions.h"

namespace ks {

// The file of `page` for the register options.ecr, or why OLD cannot be used.
std::variant<std::filesystem::path, std::string> changedFromFile(const CliOptions& options, int page);

}  // namespace ks
