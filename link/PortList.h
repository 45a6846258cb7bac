#pragma once
// Which device each port number COMn stands for. The list is the environment
// variable KS740_PORTS when it is set (device paths separated by ":"),
// otherwise the serial ports the system reports: USB and ACM adapters first,
// then on-board ports, each group in name order. COMn is entry n - 1.
// An adapter is named by its stable name under /dev/serial/by-id where the
// system gives it one, so that the name stays with the adapter when another
// one is plugged in or it comes back after being pulled.
//
// The list is read anew each time: a connection looks COMn up once, when it
// is made, and keeps that device (EcrReopenPort).

#include <functional>
#include <string>
#include <vector>

namespace ks {

std::vector<std::string> serialPortList();

// The device of COMn, or an empty text when the list has no entry n.
std::string portDevice(int port);

// The one name of the device behind `device`, whatever link or alias leads
// to it: the /dev/serial/by-id name that points at the real device (e.g.
// /dev/ttyUSB0) where there is one, else the real device itself (a
// pseudo-terminal, /dev/ttyS0). `device` itself when it does not exist.
std::string stablePortName(const std::string& device);

// For tests: the list comes from `source` instead of the environment and
// the system; an empty function restores them.
void setPortListSource(std::function<std::vector<std::string>()> source);

}  // namespace ks
