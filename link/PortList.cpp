/*
 * Resolves a port number to a device path by indexing a list built afresh on each call. An
 * installed source function wins over the environment variable, which wins over the system's
 * ports. Only adapters the system reports go through stablePortName; paths from the other two
 * sources are passed on as given.
 */
#include "link/PortList.h"

#include <QSerialPortInfo>
#include <QtGlobal>
#include <filesystem>

#include "link/PortOrder.h"

namespace ks {

namespace {

std::function<std::vector<std::string>()>& listSource() {
  static std::function<std::vector<std::string>()> source;
  return source;
}

std::vector<std::string> splitPaths(const std::string& text) {
  // An empty entry keeps its place, so that "::/dev/ttyUSB0" maps COM3 alone.
  std::vector<std::string> paths;
  size_t start = 0;
  for (;;) {
    const size_t colon = text.find(':', start);
    // At the last entry colon is npos, and substr cuts the oversized count to what is left. After
    // a trailing ":" start equals the text's size, which yields one more empty entry.
    paths.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) return paths;
    start = colon + 1;
  }
}

std::vector<std::string> systemPorts() {
  std::vector<SystemPort> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const std::string name = info.portName().toStdString();
    const bool adapter = name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0 ||
                         info.hasVendorIdentifier();
    const std::string path = info.systemLocation().toStdString();
    ports.push_back({adapter ? stablePortName(path) : path, name, adapter});
  }
  return orderedPortPaths(std::move(ports));
}

}  // namespace

std::vector<std::string> serialPortList() {
  if (listSource()) return listSource()();
  const QByteArray configured = qgetenv("KS740_PORTS");
  if (!configured.isEmpty()) return splitPaths(configured.toStdString());
  return systemPorts();
}

std::string portDevice(int port) {
  const std::vector<std::string> list = serialPortList();
  // The test for port < 1 comes first, since a negative number cast to size_t would turn huge.
  if (port < 1 || size_t(port) > list.size()) return {};
  return list[size_t(port - 1)];
}

std::string stablePortName(const std::string& device) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path node = fs::canonical(device, error);
  if (error) return device;
  // Without this folder the iterator starts at its end and sets error, so the real node is
  // returned below.
  for (const fs::directory_entry& entry : fs::directory_iterator("/dev/serial/by-id", error)) {
    std::error_code ignored;
    if (entry.is_symlink(ignored) && fs::canonical(entry.path(), ignored) == node && !ignored)
      return entry.path().string();
  }
  return node.string();
}

void setPortListSource(std::function<std::vector<std::string>()> source) { listSource() = std::move(source); }

}  // namespace ks
