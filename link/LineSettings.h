#pragma once
// Line speed and frame format of the port, and the device-control text from
// which they are built ("COM1:19200,N,8,2").

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ks {

// The only speeds the link accepts, in bit/s, in the order of the speed box.
inline constexpr std::array<int32_t, 9> kSpeedTable = {4800,  9600,  14400, 19200, 28800,
                                                       38400, 56000, 57600, 115200};

bool isTableSpeed(int32_t baud);

enum class Parity { None, Even, Odd };

// No field for flow control: the register's line has none, and DC1/DC3 are data.
struct LineSettings {
  int32_t baud = 0;
  Parity parity = Parity::None;
  int dataBits = 8;
  int stopBits = 1;
  bool dataTerminalReady = false;
};

// "COMn:<speed>,N,8,2" for port n.
std::string deviceControlText(int32_t port, int32_t baud);

// The settings a device-control text asks for; nullopt when the text is not
// of the form NAME:SPEED,P,D,S (P one of N E O, D 5 to 8, S 1 or 2, speed a
// positive decimal number). A flow-control letter is refused.
std::optional<LineSettings> lineSettingsFromText(const std::string& text);

}  // namespace ks
