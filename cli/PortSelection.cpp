#include "cli/PortSelection.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

#include "link/PortList.h"

namespace ks {

namespace {

std::optional<int> comNumber(const std::string& argument) {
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
  // The port list separates devices with ":"; names under /dev/serial/by-path
  // hold colons, so such a link is followed to the device it names.
  std::string device = argument;
  if (device.find(':') != std::string::npos) {
    std::error_code error;
    const auto resolved = std::filesystem::canonical(device, error);
    if (error || resolved.string().find(':') != std::string::npos)
      return "--port " + argument + ": a device path with \":\" cannot be used; give the device it links to";
    device = resolved.string();
  }
  ::setenv("KS740_PORTS", device.c_str(), 1);
  return PortSelection{1, device, device};
}

}  // namespace ks
