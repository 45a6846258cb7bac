#include "link/PortLock.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace ks {

namespace {

// Where QSerialPort looks for a lock file, in its order.
constexpr std::string_view kLockFolders[] = {"/var/lock", "/etc/locks",  "/var/spool/locks", "/var/spool/uucp",
                                             "/tmp",      "/var/tmp",    "/var/lock/lockdev", "/run/lock"};

}  // namespace

// The one name of the device a port name stands for, so that its lock file
// has the name every other program uses for that device, whatever name it
// was given by: a symbolic link (the names under /dev/serial/, which the
// system keeps pointing at the adapter they name, or any other) is followed,
// "." and ".." and doubled slashes are taken out. A name without a folder
// ("ttyUSB0") is, as for QSerialPort, one under /dev, unless it is a link
// in the current folder.
std::string deviceNode(const std::string& device) {
  namespace fs = std::filesystem;
  std::error_code error;
  const bool path = device.starts_with('/') || device.starts_with("./") || device.starts_with("../");
  const fs::path given = path || fs::is_symlink(device, error) ? fs::path(device) : fs::path("/dev") / device;
  fs::path node = fs::canonical(given, error);
  if (error) node = fs::weakly_canonical(given, error);
  return error || node.empty() ? device : node.string();
}

std::string portLockFileName(const std::string& device) {
  std::string name = device.rfind("/dev/", 0) == 0 ? device.substr(5) : device;
  for (char& c : name)
    if (c == '/') c = '_';
  return "LCK.." + name;
}

// The process id in the lock file `name`, in the first folder that has one.
static std::optional<long> holderOfLockFile(const std::string& name) {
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

std::optional<long> portLockHolder(const std::string& device) {
  // Under the device's own name first: that is where every program that
  // follows links (this one included) takes its lock.
  const std::string node = deviceNode(device);
  if (const auto holder = holderOfLockFile(portLockFileName(node))) return holder;
  if (node == device) return std::nullopt;
  return holderOfLockFile(portLockFileName(device));
}

}  // namespace ks
