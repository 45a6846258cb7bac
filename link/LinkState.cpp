#include "link/LinkState.h"

#include <thread>

#include "link/LinkTesting.h"

namespace ks {

LinkState& linkState() {
  static LinkState state;
  return state;
}

void setDeviceAddress(LinkState& state, int32_t ecr) {
  state.deviceAddress[0] = char('0' + ecr / 10);
  state.deviceAddress[1] = char('0' + ecr % 10);
}

void sleepBeyond(std::chrono::milliseconds span) {
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start <= span)
    std::this_thread::sleep_until(start + span + std::chrono::milliseconds(1));
}

void setSerialLineFactory(SerialLineFactory factory) { linkState().makeLine = std::move(factory); }

void setStopWait(WaitFunction wait) { linkState().wait = std::move(wait); }

void resetLinkState() { linkState() = LinkState(); }

}  // namespace ks
