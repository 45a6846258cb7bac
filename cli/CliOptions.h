#pragma once
// The command line of ks740ctl: options (before or after the command), the
// command and its arguments. Parsing checks the form of every option; what a
// command makes of its arguments is checked by the command.

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "transfer/TransferFrontEnd.h"

namespace ks {

// What a record that fails its ten calls in a read or a write does to the run.
enum class OnError { Abort, Skip };

struct CliOptions {
  std::string port = "COM1";  // COMn, or a device path used as given
  int baud = 19200;
  // --baud LIST (such as 19200,9600), scan only; a single --baud N gives {N}.
  // Empty when --baud is not given.
  std::vector<int> speeds;
  int ecr = 1;  // the register the command works on now
  // --ecr LIST (such as 1,3,5-7): the command runs for each in turn; empty
  // for a single --ecr N.
  std::vector<int> registers;
  bool ecrGiven = false;  // --ecr was given at all
  // --from-ecr N: restore and --changed-from take a backup of register N (by
  // its manifest) for the register of --ecr; 0: a backup must be the
  // register's own.
  int fromEcr = 0;
  bool first = false;     // --first: a scan ends at the first register found
  // --range: the articles coding interval as the window's boxes would hold it.
  std::optional<CodingIntervalInput> range;
  OnError onError = OnError::Abort;
  std::string tracePath;  // empty: no trace
  // --changed-from OLD: a write sends only the records that differ from OLD.
  std::string changedFrom;
  // --cut: a write may cut texts longer than their fields (refused otherwise).
  bool cut = false;
  // --changed: a write sends only the records that differ from the register's
  // remembered copy.
  bool changed = false;
  // --remembered: diff compares with the remembered copy instead of a read.
  bool remembered = false;
  bool quiet = false;
  bool json = false;  // --json: one JSON object on stdout at the end
  std::string command;
  std::vector<std::string> arguments;
};

struct ParsedCommandLine {
  enum class Outcome { Run, Help, Version, Error };
  Outcome outcome = Outcome::Error;
  CliOptions options;
  std::string error;  // Outcome::Error: one line saying what is wrong
};

// The command line with each byte of an argument as one character, so that a
// file or device name comes back byte for byte whatever its encoding (a name
// in Windows-1251 is not valid UTF-8, and decoding it would change the name).
QStringList commandLineArguments(int argc, char* argv[]);

// Parses the whole command line as commandLineArguments gives it; `arguments`
// starts with the program name.
ParsedCommandLine parseCommandLine(const QStringList& arguments);

// Splits FIRST:LAST[@DEVICE_FIRST] (whole numbers); DEVICE_FIRST defaults to
// FIRST. nullopt when the text has another form. The bounds are checked where
// the window checks them, by the transfer.
std::optional<CodingIntervalInput> parseRange(const std::string& text);

}  // namespace ks
