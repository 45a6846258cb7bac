#include "link/PriorityRaise.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace ks {

#ifdef _WIN32

PriorityRaise::PriorityRaise() {
  savedProcess_ = int(GetPriorityClass(GetCurrentProcess()));
  savedThread_ = GetThreadPriority(GetCurrentThread());
  if (savedProcess_ == 0 || savedThread_ == THREAD_PRIORITY_ERROR_RETURN) return;
  // High, not real-time: the real-time class can starve the system's own input.
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  raised_ = true;
}

PriorityRaise::~PriorityRaise() {
  if (!raised_) return;
  SetThreadPriority(GetCurrentThread(), savedThread_);
  SetPriorityClass(GetCurrentProcess(), DWORD(savedProcess_));
}

#else

namespace {

// On Linux the nice value belongs to each thread; elsewhere to the process.
id_t self() {
#ifdef __linux__
  return id_t(gettid());
#else
  return 0;
#endif
}

// The lowest nice value this process may take: -20 with the right to raise
// priority at will, otherwise what RLIMIT_NICE allows (20 - limit).
int niceFloor() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -20;
  return 20 - int(limit.rlim_cur);
}

}  // namespace

PriorityRaise::PriorityRaise() {
  errno = 0;
  savedThread_ = getpriority(PRIO_PROCESS, self());
  if (errno != 0) return;
  if (setpriority(PRIO_PROCESS, self(), -20) == 0) {
    raised_ = true;
    return;
  }
  const int floor = niceFloor();
  if (floor < savedThread_ && setpriority(PRIO_PROCESS, self(), floor) == 0) raised_ = true;
}

PriorityRaise::~PriorityRaise() {
  // Going back up in nice value is always allowed.
  if (raised_) setpriority(PRIO_PROCESS, self(), savedThread_);
}

#endif

}  // namespace ks
