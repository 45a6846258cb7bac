#pragma once
// The faults a test can make the simulated register show. Counters ("next N")
// are used up one request at a time; see RegisterMachine for the order.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

namespace ks {

struct SimFaults {
  bool silent = false;               // answers nothing at all, like a register switched off
  int errorReplies = 0;              // the next N requests get an error reply
  std::set<std::pair<int, int>> errorRecords;  // (table, record) always answered with an error reply
  std::set<std::pair<int, int>> silentRecords;  // (table, record) never answered, never carried out
  int notAck = 0;                    // the next N requests get a lone NAK instead of ACK and a reply
  int cutReply = 0;                  // the next N request replies stop halfway through the text
  int extraFields = 0;               // every read reply carries N more fields after the record
  int longReplies = 0;               // the next N read replies are padded beyond 99 bytes
  int noLf = 0;                      // the next N selection replies lack their leading LF
  int garbage = 0;                   // the next N selection replies are line noise
  bool fillInReplies = false;        // fill bytes mixed into selection and write reply texts
  std::optional<std::array<uint8_t, 2>> checkBytes;  // fixed bytes after every reply's CR
  int hangupAfter = -1;              // after N requests the line goes dead; -1 never
  int byteDelayMs = 0;               // pause before each reply byte
};

}  // namespace ks
