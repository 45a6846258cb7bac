#include "cli/InterruptFlag.h"

#include <unistd.h>

#include <csignal>

namespace ks {

namespace {

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t announceInterrupt = 0;

extern "C" void onInterrupt(int) {
  interrupted = 1;
  if (announceInterrupt) {
    // Only async-signal-safe calls here: write(2) of a fixed text.
    static const char text[] =
        "\nks740ctl: stopping: the exchange under way completes, then the line is released (press Ctrl-C again to "
        "end at once)\n";
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, text, sizeof text - 1);
  }
}

void install() {
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the next signal takes its default action and ends the
  // program. SA_RESTART: a read or write on the line that the signal
  // interrupts goes on, so that the current record completes undisturbed.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void installInterruptHandlers(bool announce) {
  announceInterrupt = announce ? 1 : 0;
  install();
}

bool interruptRequested() { return interrupted != 0; }

void resetInterrupt() {
  interrupted = 0;
  install();
}

}  // namespace ks
