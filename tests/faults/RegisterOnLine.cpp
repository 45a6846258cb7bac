/*
 * Joins the link to a register simulated in memory. Bytes the link writes go through
 * RegisterPeer::hear to the protocol machine, and its reply, cut to what is left of the budget,
 * waits in the peer's queue until readByte takes it. The peer is shared by the lines opened on it,
 * so tables, budget and counters outlast a closed port. connectLinkTo has to run before the port
 * is opened.
 */
#include "tests/faults/RegisterOnLine.h"

#include <algorithm>
#include <string_view>

#include "link/LinkTesting.h"
#include "link/SerialLine.h"

namespace ks::test {
namespace {

class RegisterLine : public SerialLine {
 public:
  explicit RegisterLine(std::shared_ptr<RegisterPeer> peer) : peer_(std::move(peer)) {}
  ~RegisterLine() override {
    // A line already closed has been counted off in close() and must not be counted twice.
    if (open_) --peer_->openLines;
  }

  bool open(const std::string&) override {
    open_ = true;
    peer_->mostOpenLines = std::max(peer_->mostOpenLines, ++peer_->openLines);
    return true;
  }
  bool applySettings(const LineSettings&) override { return true; }
  bool applyReadTimeout(int) override { return true; }
  bool write(const uint8_t* data, size_t size) override {
    peer_->hear(data, size);
    return true;
  }
  bool readByte(uint8_t& byte) override {
    if (peer_->answer.empty()) return false;
    byte = peer_->answer.front();
    peer_->answer.pop_front();
    return true;
  }
  void discardInput() override { peer_->answer.clear(); }
  bool drain() override { return true; }
  bool close() override {
    if (open_) --peer_->openLines;
    open_ = false;
    // Drops a half-received request, while the tables and the spent budget stay.
    peer_->machine.reset();
    return true;
  }
  std::string errorText() const override { return {}; }
  // Silent, never gone: the system never reports this register lost.
  LineFault fault() const override { return LineFault::None; }

 private:
  std::shared_ptr<RegisterPeer> peer_;
  bool open_ = false;
};

}  // namespace

void RegisterPeer::hear(const uint8_t* data, size_t size) {
  // A register that has hung up takes nothing in any more either.
  if (silent()) return;
  std::string reply = machine.feed(std::string_view(reinterpret_cast<const char*>(data), size));
  // With 10 bytes left, a 12-byte reply is cut to 10 and the budget falls to 0, which silent()
  // reports from then on. A budget of -1 skips both steps.
  if (budget >= 0 && long(reply.size()) > budget) reply.resize(size_t(budget));
  if (budget >= 0) budget -= long(reply.size());
  sent += long(reply.size());
  answer.insert(answer.end(), reply.begin(), reply.end());
}

void connectLinkTo(std::shared_ptr<RegisterPeer> peer) {
  resetLinkState();
  setSerialLineFactory([peer] { return std::make_unique<RegisterLine>(peer); });
  setStopWait([](std::chrono::milliseconds) {});
}

}  // namespace ks::test
