#include "sim/SimServer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "sim/PseudoTerminal.h"
#include "sim/RegisterLine.h"
#include "sim/SignalPipe.h"
#include "link/TraceFile.h"

namespace ks {

namespace {

// After this long without a byte the register forgets a half-received frame.
constexpr int kQuietMs = 1000;

// A reply the tool does not read within this long is dropped.
constexpr int kWriteTimeoutMs = 1000;

}  // namespace

SimServer::SimServer(PseudoTerminal& pty, RegisterLine& machine, SignalPipe& signals, TraceFile* trace,
                     ServerSettings settings)
    : pty_(pty), machine_(machine), signals_(signals), trace_(trace), settings_(settings) {}

void SimServer::run() {
  for (;;) {
    pollfd fds[3] = {{signals_.readFd(), POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
    const bool listening = pty_.isOpen() && !masterDead_;
    if (listening) {
      fds[1].fd = pty_.master();
      fds[2].fd = pty_.watch();
    }
    const int ready = ::poll(fds, 3, listening ? kQuietMs : -1);
    if (ready < 0) {
      if (errno != EINTR) return;
      continue;  // the signal's byte is waiting in the pipe
    }
    if (ready == 0) {
      machine_.reset();
      continue;
    }
    if (fds[2].revents & POLLIN) noticeToolClosing();
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) readTool(false);
    for (char signal; (signal = signals_.take()) != 0;) {
      if (signal == 'q') return;
      sync();
    }
  }
}

// Reads what is waiting and answers as the machine says. Poll wakes the
// loop again for more; a sync reads on until nothing is left.
void SimServer::readTool(bool untilEmpty) {
  char buffer[4096];
  while (pty_.isOpen()) {
    const ssize_t n = ::read(pty_.master(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) {
      // No slave end open any more; nothing will arrive until the process ends.
      masterDead_ = true;
      return;
    }
    if (n <= 0) return;
    const std::string_view bytes(buffer, size_t(n));
    if (trace_) trace_->toolSent(bytes);
    send(machine_.feed(bytes));
    if (machine_.hungUp()) {
      pty_.hangUp();
      std::cerr << "ks740sim: hung up after " << machine_.requests() << " requests, as a pulled adapter\n";
      return;
    }
    if (!untilEmpty) return;
  }
}

// When the tool closes its port, what it left unread goes, as with a serial
// port's driver, and a half-received frame is forgotten.
void SimServer::noticeToolClosing() {
  if (!pty_.isOpen() || !pty_.toolHasClosed()) return;
  pty_.discardUnread();
  machine_.reset();
}

void SimServer::send(std::string_view bytes) {
  if (bytes.empty()) return;
  const size_t step = settings_.byteDelayMs > 0 ? 1 : bytes.size();
  for (size_t at = 0; at < bytes.size(); at += step) {
    if (settings_.byteDelayMs > 0) sleepMs(settings_.byteDelayMs);
    const std::string_view piece = bytes.substr(at, step);
    const size_t written = writeToMaster(piece);
    if (trace_) trace_->registerSent(piece.substr(0, written));
    if (written < piece.size()) return;
  }
}

// The number of bytes written; fewer than given when the tool stops reading.
size_t SimServer::writeToMaster(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(pty_.master(), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    pollfd out{pty_.master(), POLLOUT, 0};
    if (n < 0 && errno == EAGAIN && ::poll(&out, 1, kWriteTimeoutMs) > 0) continue;
    std::cerr << "ks740sim: the tool is not reading; rest of the reply dropped\n";
    break;
  }
  return done;
}

void SimServer::sync() {
  noticeToolClosing();
  if (pty_.isOpen() && !masterDead_) readTool(true);
  if (trace_) trace_->endRun();
  if (settings_.syncFd >= 0) {
    const char byte = 's';
    [[maybe_unused]] const ssize_t n = ::write(settings_.syncFd, &byte, 1);
  }
}

void SimServer::sleepMs(int ms) {
  timespec pause{ms / 1000, long(ms % 1000) * 1000000L};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace ks
