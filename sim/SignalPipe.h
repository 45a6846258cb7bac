#pragma once
// Signals turned into bytes on a pipe, so that the simulator's poll loop sees
// them: 'q' for SIGTERM, SIGINT and SIGHUP (end), 's' for SIGUSR1 (sync).
// SIGPIPE is ignored.

namespace ks {

class SignalPipe {
 public:
  // Installs the handlers; one instance per process. Throws std::runtime_error.
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  int readFd() const;

  // The next signal byte, or 0 when none is waiting.
  char take();
};

}  // namespace ks
