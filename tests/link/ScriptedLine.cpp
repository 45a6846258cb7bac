/*
 * Plays a serial line and the device behind it from memory, and notes what happens as a list of
 * events. ScriptedLine works on the queues and failure flags of a shared ScriptedPeer and records
 * into its trace, so a test can script and inspect the line from outside. TraceBuilder composes
 * the expected trace through the same merging append, which makes the two comparable with ==.
 */
#include "tests/link/ScriptedLine.h"

#include <cstdio>

#include "link/LinkTesting.h"

namespace ks::test {

namespace {

// Extends the last event when it has the same kind, so three one-byte reads equal one run of three
// bytes. Counts add up: two failed reads in a row become one Silence with count 2.
void append(LineTrace& trace, LineEvent::Kind kind, const uint8_t* data, size_t size, int count) {
  if (!trace.empty() && trace.back().kind == kind) {
    trace.back().bytes.insert(trace.back().bytes.end(), data, data + size);
    trace.back().count += count;
    return;
  }
  trace.push_back({kind, Bytes(data, data + size), count});
}

// Count 0, as record() uses for these kinds: equality compares counts too, and a run must not
// depend on how many pieces it came in.
void appendParts(LineTrace& trace, LineEvent::Kind kind, std::initializer_list<Bytes> parts) {
  for (const Bytes& part : parts) append(trace, kind, part.data(), part.size(), 0);
}

// Hex with runs of fill bytes shortened, e.g. "FFx10 11 11 30 31".
void printBytes(const Bytes& bytes, std::ostream* out) {
  for (size_t i = 0; i < bytes.size();) {
    size_t run = 1;
    while (i + run < bytes.size() && bytes[i + run] == bytes[i]) ++run;
    char text[32];
    // Two equal bytes are printed one by one: run goes back to 1 so that the loop steps over a
    // single byte.
    if (run >= 3)
      std::snprintf(text, sizeof text, " %02Xx%zu", bytes[i], run);
    else
      std::snprintf(text, sizeof text, " %02X", bytes[i]), run = 1;
    *out << text;
    i += run;
  }
}

}  // namespace

void PrintTo(const LineEvent& event, std::ostream* out) {
  switch (event.kind) {
    case LineEvent::Sent: *out << "\n  T:"; printBytes(event.bytes, out); break;
    case LineEvent::Received: *out << "\n  R:"; printBytes(event.bytes, out); break;
    case LineEvent::Silence: *out << "\n  (nothing arrived x" << event.count << ")"; break;
    case LineEvent::Discarded: *out << "\n  (discarded:"; printBytes(event.bytes, out); *out << ")"; break;
    case LineEvent::Waited: *out << "\n  (stop wait)"; break;
    case LineEvent::Drained: *out << "\n  (drained)"; break;
    case LineEvent::Closed: *out << "\n  (closed)"; break;
  }
}

TraceBuilder& TraceBuilder::sent(std::initializer_list<Bytes> parts) {
  appendParts(trace_, LineEvent::Sent, parts);
  return *this;
}

TraceBuilder& TraceBuilder::received(std::initializer_list<Bytes> parts) {
  appendParts(trace_, LineEvent::Received, parts);
  return *this;
}

TraceBuilder& TraceBuilder::silence(int reads) {
  append(trace_, LineEvent::Silence, nullptr, 0, reads);
  return *this;
}

TraceBuilder& TraceBuilder::discarded(const Bytes& bytes) {
  append(trace_, LineEvent::Discarded, bytes.data(), bytes.size(), 1);
  return *this;
}

TraceBuilder& TraceBuilder::waited() {
  append(trace_, LineEvent::Waited, nullptr, 0, 1);
  return *this;
}

TraceBuilder& TraceBuilder::drained() {
  append(trace_, LineEvent::Drained, nullptr, 0, 1);
  return *this;
}

TraceBuilder& TraceBuilder::closed() {
  append(trace_, LineEvent::Closed, nullptr, 0, 1);
  return *this;
}

void ScriptedPeer::queue(std::initializer_list<Bytes> parts) {
  for (const Bytes& part : parts) queue(part);
}

void ScriptedPeer::settle() {
  waiting.insert(waiting.end(), input.begin(), input.end());
  input.clear();
}

Bytes ScriptedPeer::sentBytes() const {
  Bytes all;
  for (const LineEvent& event : trace)
    if (event.kind == LineEvent::Sent) all.insert(all.end(), event.bytes.begin(), event.bytes.end());
  return all;
}

void ScriptedPeer::record(LineEvent::Kind kind, const uint8_t* data, size_t size) {
  // For the other kinds the number of events matters: two discards in a row differ from one
  // discard of the same bytes.
  append(trace, kind, data, size, kind == LineEvent::Sent || kind == LineEvent::Received ? 0 : 1);
}

bool ScriptedLine::open(const std::string& device) {
  peer_->opened.push_back(device);
  error_ = "Permission error while locking the device";
  fault_ = peer_->failOpen ? peer_->openFault : LineFault::None;
  return !peer_->failOpen;
}

bool ScriptedLine::applySettings(const LineSettings& settings) {
  peer_->applied = settings;
  error_ = "Invalid argument";
  return !peer_->failSettings;
}

bool ScriptedLine::applyReadTimeout(int milliseconds) {
  peer_->readTimeoutMs = milliseconds;
  error_ = "Invalid argument";
  return !peer_->failTimeout;
}

bool ScriptedLine::write(const uint8_t* data, size_t size) {
  if (peer_->hungUp) {
    ++peer_->writesRefused;
    return false;
  }
  // Recorded before the callback, which may look for this write at the end of trace.back() and
  // queue the answer for the next read. If it sets hungUp, this write still succeeds and the next
  // one is refused.
  peer_->record(LineEvent::Sent, data, size);
  if (peer_->onSend) peer_->onSend();
  return true;
}

bool ScriptedLine::readByte(uint8_t& byte) {
  // Waiting bytes arrived earlier, so they are used up before input is touched.
  std::deque<uint8_t>& from = peer_->waiting.empty() ? peer_->input : peer_->waiting;
  if (from.empty() || peer_->hungUp) {
    peer_->record(LineEvent::Silence, nullptr, 0);
    return false;
  }
  byte = from.front();
  from.pop_front();
  peer_->record(LineEvent::Received, &byte, 1);
  return true;
}

void ScriptedLine::discardInput() {
  // Bytes still in input survive, since they have not arrived yet. With nothing waiting no event
  // is recorded, so an expected trace names a discard only where bytes were dropped.
  if (peer_->waiting.empty()) return;
  const Bytes dropped(peer_->waiting.begin(), peer_->waiting.end());
  peer_->waiting.clear();
  peer_->record(LineEvent::Discarded, dropped.data(), dropped.size());
}

bool ScriptedLine::drain() {
  peer_->record(LineEvent::Drained, nullptr, 0);
  return true;
}

bool ScriptedLine::close() {
  peer_->record(LineEvent::Closed, nullptr, 0);
  peer_->lineClosed = true;
  error_ = "Input/output error";
  return peer_->hungUp || !peer_->failClose;
}

std::string ScriptedLine::errorText() const { return peer_->hungUp ? "Input/output error" : error_; }

LineFault ScriptedLine::fault() const { return peer_->hungUp ? LineFault::Lost : fault_; }

std::shared_ptr<ScriptedPeer> installScriptedLine() {
  resetLinkState();
  auto peer = std::make_shared<ScriptedPeer>();
  // Both lambdas share ownership of the peer and keep it alive; a port closed and opened again
  // goes on writing into the same trace.
  setSerialLineFactory([peer] { return std::make_unique<ScriptedLine>(peer); });
  setStopWait([peer](std::chrono::milliseconds) { peer->record(LineEvent::Waited, nullptr, 0); });
  return peer;
}

}  // namespace ks::test
