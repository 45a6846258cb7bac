#pragma once
// The TABLE argument of the command line: a table's short name ("articles"),
// its page index ("0" to "7") or its file extension ("art"); names and
// extensions in any letter case.

#include <filesystem>
#include <optional>
#include <string_view>

namespace ks {

// The page index the argument names, or nullopt when it names no table.
std::optional<int> tablePage(std::string_view argument);

// The page whose table files carry the extension of `path` (".ART", ".otd",
// ... in any letter case), or nullopt.
std::optional<int> tablePageOfFile(const std::filesystem::path& path);

}  // namespace ks
