#pragma once
// The lock files that programs on this system take for a serial port
// ("LCK..ttyUSB0" in /var/lock and the like), as far as they tell who holds
// a port that cannot be opened.

#include <optional>
#include <string>

namespace ks {

// The one name of the device a port name stands for (links followed, "."
// and ".." taken out; a name without a folder is one under /dev), so that
// its lock file has the name every other program uses for that device.
std::string deviceNode(const std::string& device);

// The process id written in the lock file of `device` (the path given to the
// port), when there is such a file with a number in it; nullopt otherwise.
// Looks where QSerialPort puts its lock files, under the name it gives them:
// that of the device the name leads to, then (a program that opened the
// port by a link's own name) that of the name as given.
std::optional<long> portLockHolder(const std::string& device);

// The lock file's name for `device`: "/dev/ttyUSB0" gives "LCK..ttyUSB0",
// "/tmp/ecr" gives "LCK.._tmp_ecr".
std::string portLockFileName(const std::string& device);

}  // namespace ks
