#pragma once
// The scan: which registers answer on a line whose speed and register
// numbers are unknown. One poll try per number, each silent number costing
// one byte time-out (300 ms), so a speed with all 99 numbers takes about half
// a minute where probing each would take over eleven minutes.

#include <cstdint>
#include <string>
#include <vector>

namespace ks {

// The speeds in the order a scan tries them: the likeliest first.
inline constexpr int32_t kScanSpeedOrder[] = {19200, 115200, 9600, 57600, 38400, 4800, 14400, 28800, 56000};

struct ScanPlan {
  std::vector<int32_t> speeds;   // tried in this order; empty: kScanSpeedOrder
  std::vector<int32_t> numbers;  // tried in this order at each speed; empty: 1 to 99
  bool stopAtFirst = false;      // end with the release once one register has answered
};

// The plan's speeds and numbers, the defaults filled in, each once.
std::vector<int32_t> scanSpeeds(const ScanPlan& plan);
std::vector<int32_t> scanNumbers(const ScanPlan& plan);

// A register number at a line speed.
struct ScanPoint {
  int32_t baud = 0;
  int32_t number = 0;
  bool operator==(const ScanPoint&) const = default;
};

// Where the scan is: the poll about to be made and how many of the plan's
// polls (speeds times numbers) have been made. Second tries of noisy numbers
// come on top of `total`.
struct ScanProgress {
  ScanPoint point;
  int done = 0;
  int total = 0;
  bool secondTry = false;
};

// What the scan tells its caller as it goes. None of these may call the link.
class ScanListener {
 public:
  virtual ~ScanListener() = default;
  // Before every poll. False stops the scan there: the number before was the
  // last, and the line is released and closed.
  virtual bool trying(const ScanProgress& progress) = 0;
  // A register answered, the moment it did.
  virtual void found(const ScanPoint& point) = 0;
  // Something arrived that was not a complete reply line (a wrong speed
  // often gives noise); `secondTry` tells whether that was the number's last
  // chance at this speed.
  virtual void noise(const ScanPoint& point, bool secondTry) = 0;
};

struct ScanResult {
  std::vector<ScanPoint> found;  // in the order they answered
  // Noise on both tries and never a reply, or noise on the first try of a
  // scan that ended before the second.
  std::vector<ScanPoint> noise;
  int tries = 0;                 // polls made
  int speedsDone = 0;            // speeds whose every number was tried
  bool stopped = false;          // the listener stopped it
};

// Scans the plan on port COMn, opened on `device` (as EcrOpenDevice) at each
// speed in turn: the release sequence and its wait once, then one poll try
// per number (5 fill, 10 fill, DC1 DC1, the two digits) waiting one byte
// time-out for the reply. A complete reply line is acknowledged and followed
// by the release sequence; noise is drained and its number tried once more
// at the end of that speed. Each speed ends by closing the port (with the
// release), and so does a stop. Expects no port open; leaves none open.
//
// Returns the number of registers found (0 or more), or -2 (a speed outside
// the speed table or a number outside 1 to 99: nothing opened), or the
// result of a failed EcrOpenDevice (-1, -3, -4, -5; EcrLastErrorText() says
// why), or -3 when the device went away during the scan (likewise). `result`
// holds what was found up to then.
int32_t EcrScan(int32_t port, const std::string& device, const ScanPlan& plan, ScanListener& listener,
                ScanResult& result);

}  // namespace ks
