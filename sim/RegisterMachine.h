#pragma once
// The register's side of the line protocol, bytes in and bytes out, with no
// input or output of its own (SimServer runs it on a pseudo-terminal).
//
// The register listens for DC1 DC1 and a two-digit address (fill bytes
// around them are ignored). For its own address it answers LF, "<ecr>;", CR
// and two check bytes, and is then selected: the next LF starts a request
// frame (LF, request text, CR, two CRC bytes). The frame is answered with ACK,
// LF, a reply text, CR and two check bytes, after which the register waits
// for a new selection; the tool's ACK and release (DC3 DC3) need no answer.
// Another address, or the release, ends a selection.
//
// Reply texts: a read gives "<table>;<record>;" and the record text; a write
// stores the record text and gives "<table>;<record>;"; a refused request
// gives "E0n" (see SimError). Check bytes after a CR are the frame CRC of the
// text and the CR, unless a fault fixes them.
//
// Faults act in this order for each request: one about a silentRecords
// record gets no answer at all; a wrong CRC is always refused (E01); else a
// NAK is sent while notAck lasts; else an error reply (E09) while
// errorReplies lasts; else the request is carried out (errorRecords refuse
// theirs with E09) and the reply is cut while cutReply lasts. Each request
// uses up at most one counter. hangupAfter counts every frame
// received; the next selection after that many finds the line dead.

#include <functional>
#include <string>
#include <string_view>

#include "sim/SimFaults.h"

namespace ks {

class RegisterTables;
struct SimRequest;

class RegisterMachine {
 public:
  // How the register hears the tool's line. With the wrong frame format it
  // answers nothing. At another speed it hears its own selection garbled and
  // answers it with line noise (kNoise: no LF, no CR), as a real register
  // half-hearing a port at the wrong speed is heard by that port; requests
  // go unanswered.
  enum class Hearing { Clear, OtherSpeed, Garbled };
  using LineCheck = std::function<Hearing()>;
  using Note = std::function<void(const std::string&)>;

  RegisterMachine(int ecr, RegisterTables& tables, SimFaults faults, LineCheck hearing = {});

  // Takes bytes from the tool; returns the bytes the register sends back.
  std::string feed(std::string_view bytes);

  // Forgets any half-received selection or frame and the selection itself:
  // the line has been quiet for long, or the tool has closed its port.
  void reset();

  // True once the hang-up fault has struck; from then on nothing is answered.
  bool hungUp() const { return hungUp_; }

  // Request frames received so far, answered or not.
  int requests() const { return requests_; }

  // Receives a line for a person when a record cannot be stored.
  void setNote(Note note) { note_ = std::move(note); }

 private:
  enum class State { Idle, Selected, InFrame, FrameCheck };

  void take(uint8_t byte, std::string& out);
  void scanControl(uint8_t byte, std::string& out);
  void answerSelection(const std::string& address, std::string& out);
  void answerFrame(std::string& out);
  bool frameCrcMatches() const;
  std::string carryOut(const SimRequest& request);
  std::string replyLine(const std::string& text) const;
  std::string withFill(const std::string& text) const;
  Hearing hearing() const { return hearing_ ? hearing_() : Hearing::Clear; }

  std::string address_;
  RegisterTables& tables_;
  SimFaults faults_;
  LineCheck hearing_;
  Note note_;

  State state_ = State::Idle;
  int dc1Run_ = 0;
  int dc3Run_ = 0;
  uint8_t firstDigit_ = 0;
  std::string frameText_;
  std::string frameCheck_;
  int requests_ = 0;
  bool hungUp_ = false;
};

}  // namespace ks
