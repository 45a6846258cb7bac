#pragma once
// Record numbers for a message, runs joined: "3, 7-9, 12".

#include <string>
#include <vector>

namespace ks {

// `records` in ascending order, as the engine reports them.
std::string recordListText(const std::vector<int>& records);

}  // namespace ks
