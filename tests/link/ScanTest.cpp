// The scan on a scripted line: which registers answer at which speed, every
// byte of it, and its cost counted in poll tries.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "link/Ecr.h"
#include "link/LineSettings.h"
#include "link/LinkState.h"
#include "link/Scan.h"
#include "tests/link/ScriptedLinkTest.h"

namespace ks::test {
namespace {

const Bytes kNoise = {0x3F, 0x00, 0xA5};

Bytes answer(const char* address) { return selectionReply(text(std::string(address) + ";")); }

// The registers at the far end: the replies to the polls of one address at
// one speed, one per poll, in turn; silence once they are used up.
class ScriptedRegisters {
 public:
  explicit ScriptedRegisters(std::shared_ptr<ScriptedPeer> peer) : peer_(std::move(peer)) {
    peer_->onSend = [this] { answer(); };
  }
  ~ScriptedRegisters() { peer_->onSend = nullptr; }
  void at(int32_t baud, const char* address, std::vector<Bytes> replies) {
    replies_[{baud, address}] = std::move(replies);
  }

 private:
  void answer() {
    const Bytes& sent = peer_->trace.back().bytes;
    for (auto& [where, replies] : replies_) {
      const Bytes polled = poll(where.second.c_str());
      const bool isPoll = sent.size() >= polled.size() && std::equal(polled.begin(), polled.end(), sent.end() - polled.size());
      if (isPoll && peer_->applied.baud == where.first && !replies.empty()) {
        peer_->queue(replies.front());
        replies.erase(replies.begin());
      }
    }
  }

  std::shared_ptr<ScriptedPeer> peer_;
  std::map<std::pair<int32_t, std::string>, std::vector<Bytes>> replies_;
};

// Remembers what the scan reported; stops it before the poll number `stopAt`
// (counting from 1) when that is set.
struct Listener : ScanListener {
  bool trying(const ScanProgress& progress) override {
    progress_.push_back(progress);
    return stopAt == 0 || int(progress_.size()) < stopAt;
  }
  void found(const ScanPoint& point) override { foundPoints.push_back(point); }
  void noise(const ScanPoint& point, bool secondTry) override { noisePoints.push_back({point, secondTry}); }

  int stopAt = 0;
  std::vector<ScanProgress> progress_;
  std::vector<ScanPoint> foundPoints;
  std::vector<std::pair<ScanPoint, bool>> noisePoints;
};

class Scan : public ScriptedLinkTest {
 protected:
  int32_t scan(const ScanPlan& plan) { return EcrScan(1, "/dev/fake1", plan, listener, result); }
  Listener listener;
  ScanResult result;
};

// The start of every speed: the release sequence and its wait.
TraceBuilder& startOfSpeed(TraceBuilder& trace) { return trace.sent({plainRelease()}).waited(); }
// The end of every speed and of a stop: the release on closing.
TraceBuilder& endOfSpeed(TraceBuilder& trace) { return trace.sent({plainRelease()}).drained().closed(); }
Bytes pollOf(const char* address) { return join({fill(5), poll(address)}); }

TEST_F(Scan, SilentNumbersCostOnePollTryEach) {
  EXPECT_EQ(scan({{19200}, {1, 2, 12}, false}), 0);
  TraceBuilder expected;
  startOfSpeed(expected);
  for (const char* address : {"01", "02", "12"}) expected.sent({pollOf(address)}).silence();
  endOfSpeed(expected);
  EXPECT_EQ(trace(), LineTrace(expected));
  EXPECT_EQ(result.tries, 3);
  EXPECT_EQ(result.speedsDone, 1);
  EXPECT_EQ(peer->applied.baud, 19200);
  EXPECT_EQ(peer->applied.stopBits, 2);
}

TEST_F(Scan, AnAnswerIsAcknowledgedAndReleasedBeforeTheNextNumber) {
  ScriptedRegisters registers(peer);
  registers.at(9600, "02", {answer("02")});
  registers.at(19200, "02", {kNoise});  // the same register, heard at the wrong speed
  EXPECT_EQ(scan({{19200, 9600}, {1, 2, 3}, false}), 1);
  EXPECT_EQ(result.found, (std::vector<ScanPoint>{{9600, 2}}));
  EXPECT_EQ(listener.foundPoints, result.found);

  TraceBuilder expected;
  startOfSpeed(expected).sent({pollOf("01")}).silence();
  expected.sent({pollOf("02")}).received({kNoise}).silence();  // drained until quiet
  expected.sent({pollOf("03")}).silence();
  expected.sent({pollOf("02")}).silence();  // the noisy number's second try, at the end of the speed
  endOfSpeed(expected);
  startOfSpeed(expected).sent({pollOf("01")}).silence();
  expected.sent({pollOf("02")}).received({answer("02")}).sent({acknowledge(), plainRelease()});
  expected.sent({pollOf("03")}).silence();
  endOfSpeed(expected);
  EXPECT_EQ(trace(), LineTrace(expected));
  EXPECT_EQ(result.tries, 7);
  EXPECT_TRUE(result.noise.empty()) << "silent on its second try";
}

TEST_F(Scan, NoiseIsTriedOnceMoreAtTheEndOfItsSpeed) {
  const Bytes brokenOff = {0x0A, '0', '4'};  // LF, then the reply stops
  struct Case {
    const char* name;
    std::vector<Bytes> replies;
    std::vector<ScanPoint> found;
    std::vector<ScanPoint> noise;
  } cases[] = {
      {"noise, then an answer", {kNoise, answer("04")}, {{19200, 4}}, {}},
      {"a reply broken off, then an answer", {brokenOff, answer("04")}, {{19200, 4}}, {}},
      {"noise twice", {kNoise, kNoise}, {}, {{19200, 4}}},
      {"noise, then silence", {kNoise}, {}, {}},
  };
  for (const Case& c : cases) {
    peer->trace.clear();
    Listener heard;
    ScriptedRegisters registers(peer);
    registers.at(19200, "04", c.replies);
    EXPECT_EQ(EcrScan(1, "/dev/fake1", {{19200}, {4, 5}, false}, heard, result), int32_t(c.found.size())) << c.name;
    EXPECT_EQ(result.found, c.found) << c.name;
    EXPECT_EQ(result.noise, c.noise) << c.name;
    EXPECT_EQ(result.tries, 3) << c.name;
    ASSERT_EQ(heard.progress_.size(), 3u) << c.name;
    EXPECT_EQ(heard.progress_[2].point, (ScanPoint{19200, 4})) << c.name;
    EXPECT_TRUE(heard.progress_[2].secondTry) << c.name;
    EXPECT_EQ(heard.noisePoints.front(), std::make_pair(ScanPoint{19200, 4}, false)) << c.name;
  }
}

TEST_F(Scan, StopsAtTheFirstOrWhenToldWithTheRelease) {
  struct Case {
    const char* name;
    bool stopAtFirst;
    int stopAt;
    int tries;
    std::vector<ScanPoint> found;
    // Number 1 is noise at 19200 once: a scan that ends before its second
    // try still reports it.
    std::vector<ScanPoint> noise;
  } cases[] = {
      {"first found", true, 0, 2, {{19200, 2}}, {{19200, 1}}},
      {"stopped before the third poll", false, 3, 2, {{19200, 2}}, {{19200, 1}}},
      {"stopped before the first poll", false, 1, 0, {}, {}},
      {"neither", false, 0, 7, {{19200, 2}, {19200, 3}, {9600, 1}}, {}},
  };
  for (const Case& c : cases) {
    peer->trace.clear();
    Listener heard;
    heard.stopAt = c.stopAt;
    ScriptedRegisters registers(peer);
    registers.at(19200, "01", {kNoise});
    registers.at(19200, "02", {answer("02")});
    registers.at(19200, "03", {answer("03")});
    registers.at(9600, "01", {answer("01")});
    EcrScan(1, "/dev/fake1", {{19200, 9600}, {1, 2, 3}, c.stopAtFirst}, heard, result);
    EXPECT_EQ(result.tries, c.tries) << c.name;
    EXPECT_EQ(result.found, c.found) << c.name;
    EXPECT_EQ(result.noise, c.noise) << c.name;
    EXPECT_EQ(result.stopped, c.stopAt != 0) << c.name;
    // Whatever ended it, the line was released and closed.
    const LineTrace& line = trace();
    ASSERT_GE(line.size(), 3u) << c.name;
    const Bytes& lastSent = line[line.size() - 3].bytes;
    EXPECT_TRUE(lastSent.size() >= 18 && Bytes(lastSent.end() - 18, lastSent.end()) == plainRelease()) << c.name;
    EXPECT_EQ(line[line.size() - 2].kind, LineEvent::Drained) << c.name;
    EXPECT_EQ(line.back().kind, LineEvent::Closed) << c.name;
    EXPECT_EQ(linkState().openFlag, -1) << c.name;
  }
}

TEST_F(Scan, TheWholeSilentScanIsNineTimes99TriesWithinFiveMinutes) {
  EXPECT_EQ(scan({}), 0);
  std::vector<int32_t> speeds;
  for (const ScanProgress& p : listener.progress_)
    if (speeds.empty() || speeds.back() != p.point.baud) speeds.push_back(p.point.baud);
  EXPECT_EQ(speeds, (std::vector<int32_t>{19200, 115200, 9600, 57600, 38400, 4800, 14400, 28800, 56000}));
  EXPECT_EQ(result.tries, 9 * 99);
  EXPECT_EQ(listener.progress_.back().point, (ScanPoint{56000, 99}));
  EXPECT_EQ(listener.progress_.back().total, 9 * 99);
  EXPECT_EQ(result.speedsDone, 9);

  // The time it takes on a real line: a byte time-out per try, a wait of a
  // second per speed, and the bytes at each speed (11 bits each, N,8,2).
  int waits = 0, silences = 0;
  for (const LineEvent& event : trace()) {
    waits += event.kind == LineEvent::Waited;
    silences += event.kind == LineEvent::Silence ? event.count : 0;
  }
  EXPECT_EQ(waits, 9);
  EXPECT_EQ(silences, 9 * 99);
  const size_t bytesPerSpeed = peer->sentBytes().size() / 9;
  double lineSeconds = 0;
  for (int32_t baud : speeds) lineSeconds += double(bytesPerSpeed) * 11 / baud;
  const double seconds = silences * 0.3 + waits * 1.0 + lineSeconds;
  EXPECT_LT(seconds, 5 * 60);
}

// A speed or a number given twice is tried once: one register is not
// reported twice, and the --ecr list printed from the result stays valid.
TEST_F(Scan, ASpeedOrNumberGivenTwiceIsTriedOnce) {
  ScriptedRegisters registers(peer);
  registers.at(9600, "02", {answer("02"), answer("02"), answer("02"), answer("02")});
  EXPECT_EQ(scan({{9600, 19200, 9600}, {2, 3, 2}, false}), 1);
  EXPECT_EQ(result.found, (std::vector<ScanPoint>{{9600, 2}}));
  EXPECT_EQ(result.tries, 4);
  EXPECT_EQ(result.speedsDone, 2);
  EXPECT_EQ(listener.progress_.back().total, 4);
}

TEST_F(Scan, RefusedPlansAndPortsSendNothing) {
  EXPECT_EQ(scan({{2400}, {1}, false}), -2);
  EXPECT_EQ(scan({{19200}, {0}, false}), -2);
  EXPECT_EQ(scan({{19200}, {100}, false}), -2);
  EXPECT_TRUE(peer->opened.empty());
  peer->failOpen = true;
  EXPECT_EQ(scan({{19200}, {1}, false}), -3);
  EXPECT_FALSE(EcrLastErrorText().empty());
  EXPECT_TRUE(trace().empty());
}

TEST_F(Scan, ADeviceThatGoesAwayEndsTheScan) {
  peer->onSend = [this] {
    if (peer->sentBytes().size() > 100) peer->hungUp = true;
  };
  EXPECT_EQ(scan({{19200, 9600}, {}, false}), -3);
  EXPECT_LT(result.tries, 10);
  EXPECT_NE(EcrLastErrorText().find("/dev/fake1"), std::string::npos) << EcrLastErrorText();
  EXPECT_EQ(linkState().openFlag, -1);
}

}  // namespace
}  // namespace ks::test
