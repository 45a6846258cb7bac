/*
 * Carries signals into ordinary code through a pipe that the handler writes and take() reads, both
 * using the file-level descriptors.
 */
#include "sim/SignalPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ks {

namespace {

int pipeEnds[2] = {-1, -1};

void onSignal(int number) {
  // write() may change errno under the code that was interrupted.
  const int savedErrno = errno;
  const char byte = number == SIGUSR1 ? 's' : 'q';
  [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

SignalPipe::SignalPipe() {
  // O_NONBLOCK keeps the handler from blocking on a full pipe and take() on an empty one.
  if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) ::sigaction(number, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

SignalPipe::~SignalPipe() {
  // Handlers go first, so none writes to a closed descriptor.
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) ::signal(number, SIG_DFL);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

int SignalPipe::readFd() const { return pipeEnds[0]; }

char SignalPipe::take() {
  char byte = 0;
  return ::read(pipeEnds[0], &byte, 1) == 1 ? byte : 0;
}

}  // namespace ks
