#pragma once
// A serial line for tests that stands in for the port and the register
// without a pty: the test queues the bytes the "register" will send, runs a
// link operation, and reads back everything that happened on the line, in
// order. A read with nothing queued returns at once as a time-out would.
// Queued bytes are answers still to come; settle() turns what is left of
// them into bytes already waiting in the input, which the link may discard.
//
//   auto peer = installScriptedLine();          // EcrOpenPort now opens this
//   peer->queue(handshakeReply("OK"));
//   ... EcrReadRecord(...) ...
//   EXPECT_EQ(peer->trace, expected);

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link/SerialLine.h"

namespace ks::test {

using Bytes = std::vector<uint8_t>;

// One run of events of one kind on the line.
struct LineEvent {
  enum Kind { Sent, Received, Silence, Discarded, Waited, Drained, Closed } kind;
  Bytes bytes;  // Sent, Received and Discarded only
  int count = 1;  // Silence: the number of reads that timed out in a row
  bool operator==(const LineEvent&) const = default;
};
using LineTrace = std::vector<LineEvent>;
void PrintTo(const LineEvent& event, std::ostream* out);

// Builds an expected trace; consecutive runs of one kind merge, as in the record.
class TraceBuilder {
 public:
  TraceBuilder& sent(std::initializer_list<Bytes> parts);
  TraceBuilder& received(std::initializer_list<Bytes> parts);
  TraceBuilder& silence(int reads = 1);
  TraceBuilder& discarded(const Bytes& bytes);
  TraceBuilder& waited();
  TraceBuilder& drained();
  TraceBuilder& closed();
  operator LineTrace() const { return trace_; }

 private:
  LineTrace trace_;
};

// The register's end of a scripted line, shared by the test and the link.
struct ScriptedPeer {
  std::deque<uint8_t> waiting;  // already in the input, unread
  std::deque<uint8_t> input;    // what the register sends next, in order
  LineTrace trace;

  std::vector<std::string> opened;  // devices asked for
  LineSettings applied;
  int readTimeoutMs = 0;
  bool failOpen = false, failSettings = false, failTimeout = false, failClose = false;
  LineFault openFault = LineFault::Busy;  // the kind of a failed open
  // The device has hung up (a pulled adapter): from now on the line is lost,
  // writes and reads fail at once (reads show as silence in the trace).
  bool hungUp = false;
  int writesRefused = 0;  // writes made after the hang-up
  bool lineClosed = false;
  std::function<void()> onSend;  // called at every write, e.g. to look at the priority

  void queue(const Bytes& bytes) { input.insert(input.end(), bytes.begin(), bytes.end()); }
  void queue(std::initializer_list<Bytes> parts);
  // What the register sent and the link did not read is waiting in the input.
  void settle();
  // Sent bytes only, all runs joined.
  Bytes sentBytes() const;
  void record(LineEvent::Kind kind, const uint8_t* data, size_t size);
};

class ScriptedLine : public SerialLine {
 public:
  explicit ScriptedLine(std::shared_ptr<ScriptedPeer> peer) : peer_(std::move(peer)) {}
  bool open(const std::string& device) override;
  bool applySettings(const LineSettings& settings) override;
  bool applyReadTimeout(int milliseconds) override;
  bool write(const uint8_t* data, size_t size) override;
  bool readByte(uint8_t& byte) override;
  void discardInput() override;
  bool drain() override;
  bool close() override;
  std::string errorText() const override;
  LineFault fault() const override;

 private:
  std::shared_ptr<ScriptedPeer> peer_;
  std::string error_;
  LineFault fault_ = LineFault::None;
};

// Makes every port opened from now on a scripted line to a fresh peer (also
// returned), and resets the link to its start state. The stop wait returns at
// once and shows in the trace as Waited.
std::shared_ptr<ScriptedPeer> installScriptedLine();

}  // namespace ks::test
