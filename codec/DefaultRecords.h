#pragma once
// The default records with which a clear overwrites a grid table in the
// register, as Windows-1251 record texts (data fields only).

#include <array>
#include <string>

namespace ks {

inline constexpr int kOperatorCount = 20;
// Default password of operator N (index N - 1): a decimal number of one or
// two digits. Kept as a setting of the program; see transfer/.
using OperatorPasswords = std::array<std::string, kOperatorCount>;

// Password N for operator N, the values a new setting starts with.
OperatorPasswords initialOperatorPasswords();

// The default record for `record` of grid page `page` (0 to 4); the operators
// page takes the password of operator `record` from `passwords`.
// Throws std::out_of_range for a page or record outside the catalogue.
std::string defaultRecordText(int page, int record, const OperatorPasswords& passwords);

}  // namespace ks
