#pragma once
// The order in which the system's serial ports become COM1, COM2, ...

#include <string>
#include <vector>

namespace ks {

struct SystemPort {
  std::string path;  // what is opened, e.g. /dev/ttyUSB0
  std::string name;  // the port's short name, e.g. ttyUSB0
  bool adapter;      // a USB or ACM adapter, where most registers hang
};

// Adapters first, then on-board ports; within each group by name, with runs
// of digits compared as numbers (ttyS2 before ttyS10). Returns the paths.
std::vector<std::string> orderedPortPaths(std::vector<SystemPort> ports);

}  // namespace ks
