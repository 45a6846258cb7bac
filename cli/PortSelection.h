#pragma once
// The --port argument: COM1 to COM9 are port numbers of the link's port list
// (KS740_PORTS or the system's serial ports); anything else is a device path,
// used exactly as given (no shell, no pattern expansion).

#include <string>
#include <variant>

namespace ks {

struct PortSelection {
  int number = 1;      // the port number the link opens and reopens
  std::string device;  // the device it stands for; empty when COMn has none
  std::string name;    // for messages: "COM1 (/dev/ttyS0)" or the path
};

// Resolves the argument. For a device path the port list of this process is
// set to that one device (KS740_PORTS), so that it is COM1 for every open,
// including the reopen after a skipped record. The error text when the path
// cannot go into the list (it holds ":" even after resolving links).
std::variant<PortSelection, std::string> selectPort(const std::string& argument);

}  // namespace ks
