#pragma once
// Raises the scheduling priority of the calling thread for the length of one
// exchange and puts it back afterwards, so that a busy machine does not let a
// reply byte wait past the register's time-outs. Best effort: it takes what
// the system grants without special rights and works unchanged without it.
// Real-time scheduling is never used: a thread spinning at real-time priority
// can lock up the whole machine.

namespace ks {

class PriorityRaise {
 public:
  PriorityRaise();
  ~PriorityRaise();
  PriorityRaise(const PriorityRaise&) = delete;
  PriorityRaise& operator=(const PriorityRaise&) = delete;

 private:
  bool raised_ = false;
  int savedProcess_ = 0;  // Windows: priority class; elsewhere unused
  int savedThread_ = 0;   // Windows: thread priority; elsewhere the nice value
};

}  // namespace ks
