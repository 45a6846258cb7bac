/*
 * Joins neighbouring record numbers into runs in one pass. A pair such as 4, 5 becomes "4-5"; a
 * repeated number starts a new entry.
 */
#include "cli/RecordList.h"

namespace ks {

std::string recordListText(const std::vector<int>& records) {
  std::string text;
  for (size_t i = 0; i < records.size();) {
    size_t last = i;
    while (last + 1 < records.size() && records[last + 1] == records[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(records[i]);
    if (last > i) text += "-" + std::to_string(records[last]);
    i = last + 1;
  }
  return text;
}

}  // namespace ks
