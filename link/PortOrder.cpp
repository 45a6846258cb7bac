/*
 * Sorts the system's ports for COM numbering, comparing names piece by piece: digit runs as
 * numbers, other characters one by one.
 */
#include "link/PortOrder.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace ks {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Name order with numbers read as numbers.
bool nameBefore(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      size_t iEnd = i, jEnd = j;
      while (iEnd < a.size() && isDigit(a[iEnd])) ++iEnd;
      while (jEnd < b.size() && isDigit(b[jEnd])) ++jEnd;
      // Skip leading zeros, then the longer number is the larger.
      while (i + 1 < iEnd && a[i] == '0') ++i;
      while (j + 1 < jEnd && b[j] == '0') ++j;
      const std::string_view x(a.data() + i, iEnd - i), y(b.data() + j, jEnd - j);
      // With leading zeros gone, the digit count decides without any conversion, so a long run
      // cannot overflow: "007" against "12" becomes "7" against "12", and one digit is below two.
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      i = iEnd;
      j = jEnd;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // At least one name has run out here. Remainders are compared, not whole sizes, since skipped
  // zeros can make otherwise equal names differ in length; "ttyS" comes before "ttyS0".
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;  // "ttyS01" and "ttyS1": any fixed order
}

}  // namespace

std::vector<std::string> orderedPortPaths(std::vector<SystemPort> ports) {
  std::sort(ports.begin(), ports.end(), [](const SystemPort& a, const SystemPort& b) {
    if (a.adapter != b.adapter) return a.adapter;
    return nameBefore(a.name, b.name);
  });
  std::vector<std::string> paths;
  paths.reserve(ports.size());
  for (const SystemPort& port : ports) paths.push_back(port.path);
  return paths;
}

}  // namespace ks
