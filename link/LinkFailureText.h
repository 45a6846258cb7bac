#pragma once
// What the operator is told when the port cannot be opened or has gone, in
// Russian: the device, what happened in plain words and the system's own text.

#include <optional>
#include <string>

#include "link/SerialLine.h"

namespace ks {

// `device` is the path (or "COMn" when the number stands for no device);
// `holder` the id of the process whose lock file holds a busy port.
std::string linkFailureText(LineFault fault, const std::string& device, const std::string& systemText,
                            std::optional<long> holder = std::nullopt);

// COMn stands for no device of this system.
std::string noSuchPortText(int port);

}  // namespace ks
