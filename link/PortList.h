#pragma once
// Which device each port number COMn stands for. The list is the environment
// variable KS740_PORTS when it is set (device paths separated by ":"),
// otherwise the serial ports the system reports: USB and ACM adapters first,
// then on-board ports, each group in name order. COMn is entry n - 1.

#include <string>
#include <vector>

namespace ks {

std::vector<std::string> serialPortList();

// The device of COMn, or an empty text when the list has no entry n.
std::string portDevice(int port);

}  // namespace ks
