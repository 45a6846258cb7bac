#pragma once
// The lock files that programs on this system take for a serial port
// ("LCK..ttyUSB0" in /var/lock and the like), as far as they tell who holds
// a port that cannot be opened.

#include <optional>
#include <string>

namespace ks {

// The process id written in the lock file of `device` (the path given to the
// port), when there is such a file with a number in it; nullopt otherwise.
// Looks where QSerialPort puts its lock files, under the name it gives them.
std::optional<long> portLockHolder(const std::string& device);

// The lock file's name for `device`: "/dev/ttyUSB0" gives "LCK..ttyUSB0",
// "/tmp/ecr" gives "LCK.._tmp_ecr".
std::string portLockFileName(const std::string& device);

}  // namespace ks
