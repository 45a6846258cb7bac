#pragma once
// The --port argument: COM1 to COM9 are port numbers of the link's port list
// (KS740_PORTS or the system's serial ports); anything else is a device path,
// used exactly as given (no shell, no pattern expansion). Either way the
// device is looked up once, when the command starts: every reopen during the
// run (after a skipped record) opens that same device.

#include <string>
#include <variant>

namespace ks {

struct PortSelection {
  int number = 1;      // the port number the link opens the device as
  std::string device;  // the device it stands for; empty when COMn has none
  std::string name;    // for messages: "COM1 (/dev/ttyS0)" or the path
};

// Resolves the argument. A device path is port 1. The error text when it
// cannot be used (an empty path).
std::variant<PortSelection, std::string> selectPort(const std::string& argument);

}  // namespace ks
