#pragma once
// Each table's files carry the table's own extension (.ART, .OPR, ...). The
// format does not hold the table's name, so a file of another table reads
// without complaint and sends its fields as the wrong table's: the
// extension is the one sign of which table a file holds.

#include <filesystem>
#include <optional>

namespace ks {

// The page whose table files have the extension of `path`, in any letter
// case; nullopt for any other extension (".csv" and none included).
std::optional<int> pageOfExtension(const std::filesystem::path& path);

// The page of another table whose extension `path` has: the table its
// contents belong to when it is taken for table `page`. nullopt when the
// extension is `page`'s own or no table's.
std::optional<int> otherTableOfFile(const std::filesystem::path& path, int page);

}  // namespace ks
