#pragma once
// The register's line: 8 data bits, no parity, 2 stop bits, no flow control.

#include <string>

namespace ks {

// What is wrong with the settings of terminal `fd` for the register, in a few
// words for a person ("1 stop bit, XON/XOFF"); empty when they are right.
// With `baud` above 0 the speed must be that too. A pseudo-terminal always
// reports 8 data bits and no parity, so only a real line can show those two.
std::string lineSettingsProblem(int fd, int baud);

}  // namespace ks
