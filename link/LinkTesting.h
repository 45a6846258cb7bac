#pragma once
// For tests only: put a scripted serial line or a quicker wait into the link,
// and return it to the state it has at start.

#include "link/LinkState.h"

namespace ks {

// Lines of ports opened from now on come from `factory`; an empty factory
// restores the real port.
void setSerialLineFactory(SerialLineFactory factory);

// EcrStop waits with `wait` (given the span it must exceed); an empty one
// restores the sleep.
void setStopWait(WaitFunction wait);

// Drops any open line without a word on it and restores the start state:
// closed, address "01", the real port and the sleep.
void resetLinkState();

}  // namespace ks
