/*
 * Resolves the port argument to a device, either through a COM number or by taking the text as a
 * path.
 */
#include "cli/PortSelection.h"

#include <optional>
#include <regex>

#include "link/PortList.h"

namespace ks {

namespace {

std::optional<int> comNumber(const std::string& argument) {
  // One digit only, in either letter case: "com3" gives 3, while "COM10" does not match and is
  // taken as a path.
  static const std::regex comName("^COM([1-9])$", std::regex::icase);
  std::smatch match;
  if (!std::regex_match(argument, match, comName)) return std::nullopt;
  return match[1].str()[0] - '0';
}

}  // namespace

std::variant<PortSelection, std::string> selectPort(const std::string& argument) {
  if (auto number = comNumber(argument)) {
    const std::string device = portDevice(*number);
    const std::string com = "COM" + std::to_string(*number);
    return PortSelection{*number, device, com + " (" + (device.empty() ? "no such port" : device) + ")"};
  }
  if (argument.empty()) return std::string("--port: give COM1 to COM9 or a device path");
  return PortSelection{1, argument, argument};
}

}  // namespace ks
