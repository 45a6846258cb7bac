#include "link/Scan.h"

#include <algorithm>
#include <optional>

#include "link/Ecr.h"
#include "link/Exchange.h"
#include "link/LineSettings.h"
#include "link/LinkFailureText.h"
#include "link/LinkState.h"
#include "link/PriorityRaise.h"

namespace ks {

namespace {

enum class PollOutcome { Answered, Silent, Noise };

bool planIsValid(const std::vector<int32_t>& speeds, const std::vector<int32_t>& numbers) {
  return std::all_of(speeds.begin(), speeds.end(), isTableSpeed) &&
         std::all_of(numbers.begin(), numbers.end(), [](int32_t n) { return n >= 1 && n <= 99; });
}

// One poll try, as the probe's poll sends it, but only one: a silent number
// costs one byte time-out. An answer is acknowledged and released, so that
// the register is not left selected while the next number is polled.
PollOutcome pollOnce(LinkState& state, int32_t number) {
  PriorityRaise raise;
  SerialLine& line = *state.handle;
  setDeviceAddress(state, number);
  sendFill(line, 5);
  sendSelection(line, state.deviceAddress, 0);
  switch (readSelectionLine(line, state.replyBuffer, kReplyBufferSize)) {
    case SelectionReply::Complete:
      sendAcknowledge(line);
      sendRelease(line, kRelease);
      return PollOutcome::Answered;
    case SelectionReply::Silent:
      return PollOutcome::Silent;
    case SelectionReply::Broken:
      break;
  }
  drainUntilQuiet(line);
  return PollOutcome::Noise;
}

// One speed of the scan, on a port already opened at it.
class SpeedScan {
 public:
  SpeedScan(int32_t baud, int total, const ScanPlan& plan, ScanListener& listener, ScanResult& result)
      : baud_(baud), total_(total), plan_(plan), listener_(listener), result_(result) {}

  // False when the scan is to end: stopped, first found, or the line gone.
  bool run(const std::vector<int32_t>& numbers) {
    std::vector<int32_t> noisy;
    for (int32_t number : numbers) {
      const auto outcome = tryNumber(number, false);
      if (!outcome) return endedEarly(noisy, 0);
      if (*outcome == PollOutcome::Noise) noisy.push_back(number);
    }
    for (size_t i = 0; i < noisy.size(); ++i) {
      const auto outcome = tryNumber(noisy[i], true);
      if (!outcome) return endedEarly(noisy, i + 1);
      if (*outcome == PollOutcome::Noise) result_.noise.push_back({baud_, noisy[i]});
    }
    return true;
  }

 private:
  // A scan that ends before the second tries still reports the noise heard
  // on the first (`noisy` from `untried` on were not tried again).
  bool endedEarly(const std::vector<int32_t>& noisy, size_t untried) {
    for (size_t i = untried; i < noisy.size(); ++i) result_.noise.push_back({baud_, noisy[i]});
    return false;
  }

  // The outcome, or nothing when the scan ends here.
  std::optional<PollOutcome> tryNumber(int32_t number, bool secondTry) {
    const ScanPoint point{baud_, number};
    if (!listener_.trying({point, result_.tries, total_, secondTry})) {
      result_.stopped = true;
      return std::nullopt;
    }
    LinkState& state = linkState();
    const PollOutcome outcome = pollOnce(state, number);
    ++result_.tries;
    if (state.handle->lost()) return std::nullopt;
    if (outcome == PollOutcome::Noise) listener_.noise(point, secondTry);
    if (outcome == PollOutcome::Answered) {
      result_.found.push_back(point);
      listener_.found(point);
      if (plan_.stopAtFirst) return std::nullopt;
    }
    return outcome;
  }

  int32_t baud_;
  int total_;
  const ScanPlan& plan_;
  ScanListener& listener_;
  ScanResult& result_;
};

// The device hung up or vanished: say so as an open would.
int32_t lineLost(LinkState& state, int32_t port) {
  state.lastErrorText = linkFailureText(LineFault::Lost, state.device, state.handle->errorText());
  state.lastFault = LineFault::Lost;
  EcrClosePort(port);
  return -3;
}

// The list in its order, each value once: a speed or a number given twice
// is tried once, so that no register is reported twice.
std::vector<int32_t> eachOnce(const std::vector<int32_t>& values) {
  std::vector<int32_t> once;
  for (int32_t value : values)
    if (std::find(once.begin(), once.end(), value) == once.end()) once.push_back(value);
  return once;
}

}  // namespace

std::vector<int32_t> scanSpeeds(const ScanPlan& plan) {
  if (!plan.speeds.empty()) return eachOnce(plan.speeds);
  return {std::begin(kScanSpeedOrder), std::end(kScanSpeedOrder)};
}

std::vector<int32_t> scanNumbers(const ScanPlan& plan) {
  if (!plan.numbers.empty()) return eachOnce(plan.numbers);
  std::vector<int32_t> all;
  for (int32_t n = 1; n <= 99; ++n) all.push_back(n);
  return all;
}

int32_t EcrScan(int32_t port, const std::string& device, const ScanPlan& plan, ScanListener& listener,
                ScanResult& result) {
  result = {};
  const std::vector<int32_t> speeds = scanSpeeds(plan);
  const std::vector<int32_t> numbers = scanNumbers(plan);
  if (!planIsValid(speeds, numbers)) return -2;
  const int total = int(speeds.size() * numbers.size());
  LinkState& state = linkState();
  for (int32_t baud : speeds) {
    const int32_t opened = EcrOpenDevice(port, device, baud);
    if (opened != 1) return opened;
    // Whatever conversation the line was in ends here, once per speed.
    EcrStop();
    const bool goOn = SpeedScan(baud, total, plan, listener, result).run(numbers);
    if (state.handle->lost()) return lineLost(state, port);
    EcrClosePort(port);
    if (!goOn) break;
    ++result.speedsDone;
  }
  return int32_t(result.found.size());
}

}  // namespace ks
