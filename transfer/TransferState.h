#pragma once
// The members that carry the connection and a running transfer. The main
// window owns one for the whole run (the command-line tool owns its own); the
// transfer loops, the Stop button and the error dialog share it.

#include <cstdint>

namespace ks {

struct TransferState {
  // Number of the connected register; 0 or below: none connected.
  int32_t ecrNumber = 0;
  // One record text, NUL-terminated: filled by a record read, composed before
  // a record write.
  char recordBuffer[250] = {};
  // Raised by Stop, by "Завершить операцию" and on incorrect data; tested by
  // the loops before each record.
  bool abortRequested = false;
  // Raised by "Пропустить" / "Повторить"; cleared by the code acting on them.
  bool skipRequested = false;
  bool retryRequested = false;
  // Running count shown in Edit1.
  int32_t progressCount = 0;
  // Device record the current step addresses.
  int32_t deviceRecord = 0;
  // End of the current range; 0 when no transfer runs.
  int32_t operationEnd = 0;
};

}  // namespace ks
