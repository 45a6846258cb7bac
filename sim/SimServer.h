#pragma once
// Runs the register on the pseudo-terminal until a signal ends it: reads what
// the tool sends, traces it, feeds the protocol machine and sends its replies.
//
// A line quiet for a second makes the machine forget a half-received frame.
// On SIGUSR1 the server reads everything the tool has sent so far, ends the
// trace run and writes one byte to the sync descriptor: a test that has sent
// its bytes then knows that the trace and the state folder show them.

#include <string>
#include <string_view>

namespace ks {

class PseudoTerminal;
class RegisterLine;
class SignalPipe;
class TraceFile;

struct ServerSettings {
  int byteDelayMs = 0;  // pause before each reply byte
  int syncFd = -1;      // where SIGUSR1 is answered; -1 none
};

class SimServer {
 public:
  SimServer(PseudoTerminal& pty, RegisterLine& machine, SignalPipe& signals, TraceFile* trace,
            ServerSettings settings);

  // Serves until SIGTERM, SIGINT or SIGHUP.
  void run();

 private:
  void readTool(bool untilEmpty);
  void noticeToolClosing();
  void send(std::string_view bytes);
  size_t writeToMaster(std::string_view bytes);
  void sync();
  void sleepMs(int ms);

  PseudoTerminal& pty_;
  RegisterLine& machine_;
  SignalPipe& signals_;
  TraceFile* trace_;
  ServerSettings settings_;
  bool masterDead_ = false;  // EIO: no slave open (after a hang-up)
};

}  // namespace ks
