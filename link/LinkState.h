#pragma once
// The process-wide record of the open link. Only the Ecr operations touch it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "link/LineSettings.h"
#include "link/SerialLine.h"

namespace ks {

using SerialLineFactory = std::function<std::unique_ptr<SerialLine>()>;
using WaitFunction = std::function<void(std::chrono::milliseconds)>;

// Reply texts of the handshake, the probe and writes land here: the text and
// the CR after it.
inline constexpr size_t kReplyBufferSize = 244;

struct LinkState {
  // COMn of the open port; -1 when none is open.
  int32_t portNumber = -1;
  // 1 while the port is open and configured; -1 otherwise.
  int32_t openFlag = -1;
  // The port itself; empty when none is open.
  std::unique_ptr<SerialLine> handle;
  // The register the next exchange selects, two digits, tens first.
  char deviceAddress[2] = {'0', '1'};
  LineSettings lineSettings;
  // How long one byte read waits; 0 until a port is opened.
  int32_t readTimeoutMs = 0;
  uint8_t replyBuffer[kReplyBufferSize] = {};
  // The last read or write ended because its request got no byte at all.
  bool replySilent = false;

  // The device of the last opening, its port number and speed: resolved
  // once when a connection is made, and what a reopen opens again.
  std::string device;
  int32_t devicePort = -1;
  int32_t baud = 0;

  // The operator's text of the last failure to open or configure the port,
  // and its kind.
  std::string lastErrorText;
  LineFault lastFault = LineFault::None;
  // Handed to every line opened, to be called while it waits for a byte.
  std::function<void()> whileWaiting;
  // Told the operator's text when the open line's device goes (EcrWhenLost).
  std::function<void(const std::string&)> whenLost;
  // Makes the line a port is opened on; the real port unless a test says otherwise.
  SerialLineFactory makeLine;
  // The wait of EcrStop; a sleep unless a test says otherwise.
  WaitFunction wait;
};

LinkState& linkState();

// Writes the register number (1 to 99) as the two digits of the device address.
void setDeviceAddress(LinkState& state, int32_t ecr);

// Sleeps until more than `span` has passed on the steady clock, calling
// `whileWaiting` (when there is one) every 50 ms or so.
void sleepBeyond(std::chrono::milliseconds span, const std::function<void()>& whileWaiting = {});

}  // namespace ks
