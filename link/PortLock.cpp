#include "link/PortLock.h"

#include <cctype>
#include <fstream>
#include <string_view>

namespace ks {

namespace {

// Where QSerialPort looks for a lock file, in its order.
constexpr std::string_view kLockFolders[] = {"/var/lock", "/etc/locks",  "/var/spool/locks", "/var/spool/uucp",
                                             "/tmp",      "/var/tmp",    "/var/lock/lockdev", "/run/lock"};

}  // namespace

std::string portLockFileName(const std::string& device) {
  std::string name = device.rfind("/dev/", 0) == 0 ? device.substr(5) : device;
  for (char& c : name)
    if (c == '/') c = '_';
  return "LCK.." + name;
}

std::optional<long> portLockHolder(const std::string& device) {
  const std::string name = portLockFileName(device);
  for (std::string_view folder : kLockFolders) {
    std::ifstream file(std::string(folder) + "/" + name);
    if (!file) continue;
    // Qt writes the id on the first line; the older programs write it as
    // ten characters padded with blanks (or as four binary bytes, which
    // reads as no number here).
    long pid = 0;
    if (file >> pid && pid > 0) return pid;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace ks
