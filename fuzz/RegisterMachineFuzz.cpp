// The simulator's protocol machine fed arbitrary bytes from the tool's side.
// The first byte chooses a few of the faults the machine can show; the rest
// is fed in pieces whose lengths come from the input, with a quiet line
// (reset) where a piece is empty.

#include <cstdint>
#include <string_view>

#include "sim/RegisterMachine.h"
#include "sim/RegisterTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ks::SimFaults faults;
  faults.fillInReplies = data[0] & 1;
  faults.extraFields = (data[0] >> 1) & 3;
  faults.cutReply = (data[0] >> 3) & 1;
  faults.longReplies = (data[0] >> 4) & 1;
  // The tables are costly to make; the records written by one input stay
  // for the next, as in a register.
  static ks::RegisterTables tables(1);
  ks::RegisterMachine machine(1, tables, faults);
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!rest.empty()) {
    const size_t piece = std::min<size_t>(static_cast<uint8_t>(rest.front()) % 64, rest.size() - 1);
    rest.remove_prefix(1);
    if (piece == 0) machine.reset();
    machine.feed(rest.substr(0, piece));
    rest.remove_prefix(piece);
  }
  return 0;
}
