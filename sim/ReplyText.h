#pragma once
// The texts the simulated register puts between LF and CR, and the rules on
// which record texts it can keep. One place for each, used by the protocol
// machine and by the table store when it loads a state folder.

#include <cstddef>
#include <string>
#include <string_view>

#include "codec/RecordEncoding.h"

namespace ks {

// A read reply must fit the tool's 100-byte reply area with room for a NUL.
inline constexpr size_t kMaxReadReply = kReadReplyLimit;

// Why a request was refused; the number appears in the error reply "E0n".
enum class SimError {
  BadCheckBytes = 1,  // the frame's CRC does not match its text
  BadRequest = 2,     // not "R<table>;<record>;" or "W<table>;<record>;<text>"
  NoSuchTable = 3,
  NoSuchRecord = 4,
  CannotStore = 5,    // the record text holds NUL/LF/CR or would not fit a read reply
  Injected = 9,       // a fault asked for by an option
};

// The two header fields of a read or write reply: "<table>;<record>;".
std::string replyHeader(int table, int record);

// "E0n": the reply that tells the tool the request was not carried out.
std::string errorReplyText(SimError error);

// Can `text` be stored as a record and read back within kMaxReadReply bytes?
bool fitsReadReply(int table, int record, std::string_view text);

// No NUL, LF or CR: bytes that would break the line framing or the state file.
bool isStorableText(std::string_view text);

}  // namespace ks
