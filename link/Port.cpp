#include <memory>

#include "link/Ecr.h"
#include "link/Exchange.h"
#include "link/LinkFailureText.h"
#include "link/LinkState.h"
#include "link/PortList.h"
#include "link/PortLock.h"
#include "link/QtSerialLine.h"

// The link's code is not locked into memory on opening: on Linux its pages
// are mapped from the program file and stay in the page cache while it runs;
// locking them needs a privilege or a memory-lock limit that desktop users
// lack, and a fault on them costs microseconds against the 300 ms byte
// time-out. The kernel's tty queues have a fixed size, so there are no queue
// sizes to ask for either.

namespace ks {

namespace {

constexpr int32_t kReadTimeoutMs = 300;

std::unique_ptr<SerialLine> newLine(const LinkState& state) {
  if (state.makeLine) return state.makeLine();
  return std::make_unique<QtSerialLine>();
}

void noteFailure(LinkState& state, const SerialLine& line) {
  const LineFault fault = line.fault();
  const std::optional<long> holder = fault == LineFault::Busy ? portLockHolder(state.device) : std::nullopt;
  state.lastErrorText = linkFailureText(fault, state.device, line.errorText(), holder);
  state.lastFault = fault;
}

// A port whose settings failed is closed again at once, so that it is not
// left locked against the next attempt.
int32_t failConfigured(LinkState& state, std::unique_ptr<SerialLine> line, int32_t code) {
  noteFailure(state, *line);
  line->close();
  state.openFlag = -1;
  return code;
}

}  // namespace

int32_t EcrOpenPort(int32_t port, int32_t baud) {
  if (port < 1 || port > 9) {
    linkState().readTimeoutMs = kReadTimeoutMs;
    return -1;
  }
  return EcrOpenDevice(port, portDevice(port), baud);
}

int32_t EcrOpenDevice(int32_t port, const std::string& device, int32_t baud) {
  LinkState& state = linkState();
  state.readTimeoutMs = kReadTimeoutMs;
  if (port < 1 || port > 9) return -1;
  if (!isTableSpeed(baud)) return -2;
  const std::string controlText = deviceControlText(port, baud);

  state.device = device;
  state.devicePort = port;
  state.baud = baud;
  if (device.empty()) {
    state.lastErrorText = noSuchPortText(port);
    state.lastFault = LineFault::NoSuchDevice;
    state.openFlag = -1;
    return -3;
  }
  std::unique_ptr<SerialLine> line = newLine(state);
  if (!line->open(device)) {
    // Whatever is open stays in the state, where EcrClosePort still reaches it.
    noteFailure(state, *line);
    state.openFlag = -1;
    return -3;
  }

  const std::optional<LineSettings> settings = lineSettingsFromText(controlText);
  if (!settings) {
    state.lastErrorText = controlText + ": параметры линии не приняты";
    state.lastFault = LineFault::Other;
    line->close();
    state.openFlag = -1;
    return -4;
  }
  state.lineSettings = *settings;
  state.lineSettings.dataTerminalReady = true;
  if (!line->applySettings(state.lineSettings)) return failConfigured(state, std::move(line), -5);
  if (!line->applyReadTimeout(state.readTimeoutMs)) return failConfigured(state, std::move(line), -5);

  line->setWhileWaiting(state.whileWaiting);
  line->setWhenLost([](const std::string& systemText) {
    const LinkState& now = linkState();
    if (now.whenLost) now.whenLost(linkFailureText(LineFault::Lost, now.device, systemText));
  });
  state.handle = std::move(line);
  state.openFlag = 1;
  state.portNumber = port;
  return 1;
}

int32_t EcrReopenPort() {
  LinkState& state = linkState();
  if (state.device.empty()) return -1;
  // The number and the speed of the connection; the device is the one that
  // number was resolved to when the connection was made, never what the port
  // list says by now (another adapter may have taken its place).
  const int32_t port = state.devicePort;
  EcrClosePort(port);
  const std::string device = state.device;
  return EcrOpenDevice(port, device, state.baud);
}

int32_t EcrClosePort(int32_t port) {
  LinkState& state = linkState();
  if (port != state.portNumber || !state.handle) return -1;
  sendRelease(*state.handle, kRelease);
  state.openFlag = -1;
  state.portNumber = -1;
  // The release must have left the port before closing: closing drops
  // whatever is still queued.
  state.handle->drain();
  const bool closed = state.handle->close();
  state.handle.reset();
  return closed ? 1 : -1;
}

int32_t EcrDeviceLost() {
  const LinkState& state = linkState();
  return state.handle && state.handle->lost() ? 1 : 0;
}

std::string EcrPortDevice() { return linkState().device; }

int32_t EcrReplySilent() { return linkState().replySilent ? 1 : 0; }

std::string EcrLastErrorText() {
  const LinkState& state = linkState();
  if (state.handle && state.handle->lost())
    return linkFailureText(LineFault::Lost, state.device, state.handle->errorText());
  return state.lastErrorText;
}

int32_t EcrPortBusy() { return linkState().lastFault == LineFault::Busy ? 1 : 0; }

}  // namespace ks
