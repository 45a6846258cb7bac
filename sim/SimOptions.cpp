/*
 * Turns the command line into simulator options and faults, and holds the help text. Two tables
 * built for each call map option names to small handlers: one for options that take a value, one
 * for plain flags. The handlers write straight into the result, and a value handler returns false
 * to reject its text. The loop over the arguments stops at the first problem and leaves a message
 * in the result's error, so a caller must look at that before using the options, which may be only
 * partly filled in.
 */
#include "sim/SimOptions.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>

#include "link/RegisterList.h"

namespace ks {

namespace {

// The whole text must be a decimal number from low to high. Conversion stops at the first
// character that does not fit, so comparing the end pointer rejects "12x"; empty text, a leading
// space or plus sign, and a number too large for int are refused as well.
std::optional<int> parseInt(const std::string& text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// Splits at the first colon: "3:12" gives table 3, record 12. In "3:1:2" the second part is "1:2",
// which parseInt refuses. Whether the register has such a record is not checked here, so a pair
// that names none is accepted.
std::optional<std::pair<int, int>> parseTableRecord(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const auto table = parseInt(text.substr(0, colon), 0, 999999);
  const auto record = parseInt(text.substr(colon + 1), 0, 999999);
  if (!table || !record) return std::nullopt;
  return std::make_pair(*table, *record);
}

// Takes exactly four hex digits, two for each byte: "0d0a" gives 0x0D, 0x0A. The length check
// comes first because the loop reads fixed positions. A "0x" prefix fails, since conversion stops
// at the x before the end of the pair.
std::optional<std::array<uint8_t, 2>> parseCheckBytes(const std::string& text) {
  if (text.size() != 4) return std::nullopt;
  std::array<uint8_t, 2> bytes{};
  for (size_t i = 0; i < 2; ++i) {
    const auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
    if (error != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
  }
  return bytes;
}

// Fits in a 32-bit int, as the counters are plain ints.
constexpr int kMaxCount = 1000000000;

}  // namespace

// The arguments must not include the program name, since the first one is already read as an
// option.
SimCommandLine parseSimOptions(const std::vector<std::string>& args) {
  SimCommandLine result;
  SimOptions& o = result.options;
  SimFaults& f = o.faults;

  // Makes a handler that stores a number in range into target and leaves target alone otherwise.
  // The handler keeps a reference to a field of the result, which is sound because the tables
  // holding the handlers end with this call.
  auto number = [](int& target, int low, int high) {
    return [&target, low, high](const std::string& v) {
      const auto n = parseInt(v, low, high);
      if (n) target = *n;
      return bool(n);
    };
  };
  auto count = [&](int& target) { return number(target, 0, kMaxCount); };
  // Options with a value: each returns false when the value is wrong.
  const std::map<std::string, std::function<bool(const std::string&)>> valued = {
      {"--link", [&](const std::string& v) { o.linkPath = v; return !v.empty(); }},
      {"--state", [&](const std::string& v) { o.stateDir = v; return !v.empty(); }},
      {"--trace", [&](const std::string& v) { o.tracePath = v; return !v.empty(); }},
      {"--ecr",
       [&](const std::string& v) {
         auto numbers = parseRegisterList(v);
         // Replaces the whole list, so the last --ecr given wins.
         if (numbers) o.ecr = *numbers;
         return bool(numbers);
       }},
      {"--baud", number(o.baud, 1, 10000000)},
      {"--sync-fd", number(o.syncFd, 0, 65535)},
      {"--error-replies", count(f.errorReplies)},
      {"--not-ack", count(f.notAck)},
      {"--cut-reply", count(f.cutReply)},
      {"--extra-fields", number(f.extraFields, 0, 100)},
      {"--long-replies", count(f.longReplies)},
      {"--no-lf", count(f.noLf)},
      {"--garbage", count(f.garbage)},
      {"--hangup-after", count(f.hangupAfter)},
      {"--byte-delay", number(f.byteDelayMs, 0, 10000)},
      {"--error-record",
       [&](const std::string& v) {
         const auto where = parseTableRecord(v);
         // Adds to a set, so the option can be repeated, and naming the same record twice changes
         // nothing.
         if (where) f.errorRecords.insert(*where);
         return bool(where);
       }},
      {"--silent-record",
       [&](const std::string& v) {
         const auto where = parseTableRecord(v);
         if (where) f.silentRecords.insert(*where);
         return bool(where);
       }},
      {"--check-bytes",
       [&](const std::string& v) {
         f.checkBytes = parseCheckBytes(v);
         return bool(f.checkBytes);
       }},
  };
  const std::map<std::string, std::function<void()>> flags = {
      {"--silent", [&] { f.silent = true; }},
      {"--fill-in-replies", [&] { f.fillInReplies = true; }},
      {"--help", [&] { result.help = true; }},
      {"-h", [&] { result.help = true; }},
  };

  // Asking for help does not end the loop, so a wrong argument after --help still sets the error,
  // and both can be set on return.
  for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Accepts "--name=value" as well as two separate arguments. Only the first "=" splits, so
    // "--link=a=b" gives the value "a=b". The value has to be copied out before the name is
    // shortened.
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    // A flag with a value attached, such as "--silent=1", is passed over here, is not among the
    // valued options either, and so ends up reported as unknown.
    if (const auto flag = flags.find(name); flag != flags.end() && !value) {
      flag->second();
    } else if (const auto option = valued.find(name); option != valued.end()) {
      // The next argument is taken whatever it looks like: "--link --silent" makes "--silent" the
      // path. An attached empty value, as in "--link=", counts as given and is left for the
      // handler to reject.
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value) result.error = name + " needs a value";
      else if (!option->second(*value)) result.error = "wrong value for " + name + ": \"" + *value + "\"";
    } else {
      // Quotes the argument as it was typed, because name may have lost its "=value" part.
      result.error = "unknown option \"" + args[i] + "\"";
    }
  }
  return result;
}

// The text starts right after the opening parenthesis so that no blank line comes first, and it
// ends with a line feed. It repeats by hand facts that the code sets elsewhere, such as the noise
// bytes, the 120-byte padding, the error numbers and the order in which faults are used up, so a
// change to one of those needs the same change here. A closing parenthesis directly followed by a
// double quote would end the raw string early.
std::string simHelpText() {
  return R"(Usage: ks740sim [OPTION]...
Stands in for a KS-740R cash register on a pseudo-terminal, so that the tool
can be tried and tested without one. Prints the terminal's path and serves
until it is ended (Ctrl-C, SIGTERM).

  --link PATH        make the terminal reachable as PATH (a symbolic link,
                     removed at the end; an old link to a pseudo-terminal
                     there is replaced, anything else is left alone)
  --ecr LIST         the register's number, 1 to 99 (default 1), or several
                     registers on the one line, e.g. 1,3,5-7: each answers
                     its own number and has its own tables
  --state DIR        keep the tables in DIR across runs (see below); without
                     it they live in memory and start freshly cleared
  --trace FILE       write every byte on the line to FILE (see below)
  --baud N           the register's line speed: it answers only when the
                     tool set N bit/s (see "At another speed" below)
  -h, --help         show this text

The register answers only when the tool has set 8 data bits, no parity,
2 stop bits and no flow control, as a real one would; it says on stderr what
is wrong. (A pseudo-terminal always reports 8 data bits and no parity.)

At another speed (with --baud N, the tool's port set to another speed) the
line looks as a real one does: a selection of the register's own number is
answered with a burst of line noise (3f 00 a5: no LF, no CR) instead of its
reply, and nothing else is answered, so every other number is silent and no
request is carried out. A wrong frame format (stop bits, flow control) gives
silence.

What it answers
  Selection: after DC1 DC1 (11 11) and its own two digits it sends LF,
  "<ecr>;" (e.g. "01;"), CR and two check bytes, and is selected.
  Request: a frame LF, text, CR, CRC high, CRC low is answered with ACK (06),
  LF, a reply text, CR and two check bytes; then a new selection is needed.
    R<table>;<record>;         -> "<table>;<record>;" and the record text
    W<table>;<record>;<text>   -> stores <text>, answers "<table>;<record>;"
  Error replies: E01 wrong CRC, E02 not a request, E03 no such table,
  E04 no such record, E05 record cannot be stored (it holds NUL or LF, or
  would make a read reply longer than 99 bytes), E09 injected fault.
  Check bytes after a CR are the frame CRC of the reply text and CR.
  Tables: 0 (records 1-10000), 3 (1-20), 9 (1-5), 10 (1-20), 6 (1-7), 2, 5
  and 8 (record 1). A fresh register holds the clear's default records and
  plausible parameter records.
  A line quiet for one second makes it forget a half-received frame.

Faults, for tests (they combine; counted ones are used up one request at a
time, in this order: --not-ack, --error-replies, --cut-reply; with several
registers each register has its own count)
  --silent             answer nothing at all
  --error-replies N    answer the next N requests with E09
  --error-record T:R   always answer requests for table T record R with E09
                       (may be given more than once)
  --silent-record T:R  never answer requests for table T record R (selected,
                       then silent: nothing is carried out; more than once)
  --not-ack N          answer the next N requests with a lone NAK (15)
                       instead of ACK and a reply; nothing is carried out
  --cut-reply N        carry out the next N requests but stop their replies
                       halfway through the text (no CR, no check bytes)
  --extra-fields N     append N fields "X;" to every read reply
  --long-replies N     pad the next N read replies with "0;" fields to at
                       least 120 bytes
  --no-lf N            send the next N selection replies without their LF
  --garbage N          send line noise (3f 00 a5) instead of the next N
                       selection replies
  --fill-in-replies    put a fill byte (ff) before each byte of selection
                       replies and of the replies to writes
  --check-bytes HHHH   send these two bytes after every CR (e.g. 0d0a)
  --byte-delay MS      wait MS milliseconds before each reply byte
  --hangup-after N     after N request frames, close the line at the next
                       selection, as a pulled USB adapter (the link goes away;
                       the simulator waits to be ended)

State folder (--state DIR)
  One file per device table, DIR/table-<N>.txt, one line per record:
  the record number, a TAB, the record text as Windows-1251 bytes exactly as
  written by the tool, LF. When a record appears twice the last line wins:
  each write appends a line (on disk before the reply goes out), and the file
  is rewritten in record order now and then and at the end. Missing files
  start fresh. A wrong line stops the simulator with a message naming it.
  Only one simulator may use a folder at a time. Several registers (--ecr
  with more than one number) keep their tables in DIR/ecr-NN, one folder
  each (DIR/ecr-01, DIR/ecr-03, ...).

Trace (--trace FILE)
  One line per run of bytes in one direction: T (tool to register) or
  R (register to tool), then the bytes in hex, e.g. "T ff ff 11 11 30 31".
  A run ends when the direction changes, at a sync and at the end; bytes are
  written as they pass, so a run in progress has no LF yet. The file is
  readable by its owner only: operator passwords travel on the line.

For test harnesses
  --sync-fd N          on SIGUSR1, read all the tool has sent, end the trace
                       run and write one byte to descriptor N

Exit status: 0 when ended by a signal, 1 when it cannot start, 2 for a wrong
command line.
)";
}

}  // namespace ks
