#include "link/Ecr.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "link/PriorityRaise.h"

namespace ks {

namespace {

constexpr int kPollTries = 16;
// The register needs a pause of just over a second after a release.
constexpr std::chrono::milliseconds kStopWait{1000};

}  // namespace

int32_t EcrStop() {
  LinkState& state = linkState();
  if (state.openFlag == -1 || state.portNumber == -1 || !state.handle) return -1;
  PriorityRaise raise;
  sendRelease(*state.handle, kRelease);
  // A sleep, not a spin: the window is blocked for the second either way.
  if (state.wait)
    state.wait(kStopWait);
  else
    sleepBeyond(kStopWait, state.whileWaiting);
  return 1;
}

int32_t EcrPoll() {
  LinkState& state = linkState();
  if (!state.handle) return -1;
  SerialLine& line = *state.handle;
  sendFill(line, 5);
  for (int attempt = 0; attempt < kPollTries; ++attempt) {
    // Unlike the handshake, no fill bytes follow the address.
    sendSelection(line, state.deviceAddress, 0);
    if (readSelectionReply(line, state.replyBuffer, kReplyBufferSize)) {
      sendAcknowledge(line);
      return 0;
    }
  }
  // Nothing more here: the probe's second stop releases the register.
  return -1;
}

int32_t EcrProbe(int32_t n) {
  if (n < 1 || n > 99) return -2;
  LinkState& state = linkState();
  PriorityRaise raise;
  if (EcrStop() == -1) return -1;
  setDeviceAddress(state, n);
  const int32_t polled = EcrPoll();
  EcrStop();
  return polled == 0 ? 1 : -3;
}

}  // namespace ks
