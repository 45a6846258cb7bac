/*
 * Holds the one link record of the process, built on first use, with the setters that fill in its
 * callbacks and replacements.
 */
#include "link/LinkState.h"

#include <algorithm>
#include <thread>

#include "link/Ecr.h"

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

void sleepBeyond(std::chrono::milliseconds span, const std::function<void()>& whileWaiting) {
  using std::chrono::milliseconds;
  const auto start = std::chrono::steady_clock::now();
  // The target lies 1 ms past the span, so one sleep normally ends the loop, and an early wake-up
  // goes round again. With a callback the sleep is cut into 50 ms slices, none aimed past the
  // target.
  const auto end = start + span + milliseconds(1);
  for (auto now = start; now - start <= span; now = std::chrono::steady_clock::now()) {
    std::this_thread::sleep_until(whileWaiting ? std::min(end, now + milliseconds(50)) : end);
    if (whileWaiting) whileWaiting();
  }
}

void EcrWhileWaiting(std::function<void()> whileWaiting) {
  LinkState& state = linkState();
  state.whileWaiting = std::move(whileWaiting);
  // A line already open gets the callback now; later ones get it in EcrOpenDevice.
  if (state.handle) state.handle->setWhileWaiting(state.whileWaiting);
}

void EcrWhenLost(std::function<void(const std::string& reason)> whenLost) {
  linkState().whenLost = std::move(whenLost);
}

void setSerialLineFactory(SerialLineFactory factory) { linkState().makeLine = std::move(factory); }

void setStopWait(WaitFunction wait) { linkState().wait = std::move(wait); }

void resetLinkState() { linkState() = LinkState(); }

}  // namespace ks
