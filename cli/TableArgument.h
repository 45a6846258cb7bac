#pragma once
// The TABLE argument of the command line: a table's short name ("articles"),
// its page index ("0" to "7") or its file extension ("art"); names and
// extensions in any letter case.

#include <optional>
#include <string_view>

namespace ks {

// The page index the argument names, or nullopt when it names no table.
std::optional<int> tablePage(std::string_view argument);

}  // namespace ks
