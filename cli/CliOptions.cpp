/*
 * Turns the program's arguments into a ParsedCommandLine in stages: Qt splits them by the option
 * definitions, readOptions() converts and checks each value, and parseCommandLine() then matches
 * the options against the command. The first problem found ends the parse as an Error with one
 * line of text. Arguments travel as QStrings with one character per byte, so every value kept as a
 * string has to come back through bytesOf(). Checks that depend on the command come last, because
 * its name is not known before.
 */
#include "cli/CliOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include "cli/CommandTable.h"
#include "link/RegisterList.h"

namespace ks {

namespace {

// The argument's bytes back, as they were given (see commandLineArguments).
std::string bytesOf(const QString& argument) { return argument.toLatin1().toStdString(); }

// At most nine digits are accepted, so the largest value, 999999999, fits a 32-bit int and the
// toInt() calls that follow cannot overflow. Signs, blanks and empty text do not match.
bool isWholeNumber(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
  return digits.match(text).hasMatch();
}

// COMn is a port number of the port list; anything else names a device.
std::optional<std::string> portError(const QString& port) {
  static const QRegularExpression comName(QStringLiteral("^COM([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
  if (port.isEmpty()) return "--port needs COM1 to COM9 or a device path";
  const auto match = comName.match(port);
  // com3 passes because case is ignored; COM0, COM12 and COM01 are refused, since exactly one
  // digit other than 0 is accepted. A text such as /dev/ttyS0 does not match the pattern and goes
  // through as a device path.
  if (match.hasMatch()) {
    const QString digits = match.captured(1);
    if (digits.size() != 1 || digits == QLatin1String("0"))
      return "--port " + bytesOf(port) + ": the port numbers are COM1 to COM9";
  }
  return std::nullopt;
}

// An option with a value name as its third argument takes a value; the ones without it are plain
// flags. The parser and the later isSet() and value() lookups share this one set of objects, so a
// new option needs a member here and an entry in the addOptions() list.
struct Definitions {
  QCommandLineOption port{QStringLiteral("port"), {}, QStringLiteral("port")};
  QCommandLineOption baud{QStringLiteral("baud"), {}, QStringLiteral("N")};
  QCommandLineOption ecr{QStringLiteral("ecr"), {}, QStringLiteral("N")};
  QCommandLineOption fromEcr{QStringLiteral("from-ecr"), {}, QStringLiteral("N")};
  QCommandLineOption range{QStringLiteral("range"), {}, QStringLiteral("range")};
  QCommandLineOption onError{QStringLiteral("on-error"), {}, QStringLiteral("abort|skip")};
  QCommandLineOption trace{QStringLiteral("trace"), {}, QStringLiteral("FILE")};
  QCommandLineOption changedFrom{QStringLiteral("changed-from"), {}, QStringLiteral("OLD")};
  QCommandLineOption cut{QStringLiteral("cut"), {}};
  QCommandLineOption changed{QStringLiteral("changed"), {}};
  QCommandLineOption remembered{QStringLiteral("remembered"), {}};
  QCommandLineOption quiet{{QStringLiteral("q"), QStringLiteral("quiet")}, {}};
  QCommandLineOption json{QStringLiteral("json"), {}};
  QCommandLineOption first{QStringLiteral("first"), {}};
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, {}};
  QCommandLineOption version{QStringLiteral("version"), {}};
};

ParsedCommandLine failure(std::string text) {
  ParsedCommandLine parsed;
  parsed.outcome = ParsedCommandLine::Outcome::Error;
  parsed.error = std::move(text);
  return parsed;
}

// Fills the option fields; the error text when one is malformed.
std::optional<std::string> readOptions(const QCommandLineParser& parser, const Definitions& d, CliOptions& options) {
  if (parser.isSet(d.port)) {
    const QString port = parser.value(d.port);
    if (auto error = portError(port)) return error;
    options.port = bytesOf(port);
  }
  if (parser.isSet(d.baud)) {
    // split() yields at least one part, and an empty part, as in "19200,", fails the number check.
    // So speeds has an element when front() is taken below.
    for (const QString& speed : parser.value(d.baud).split(QLatin1Char(','))) {
      if (!isWholeNumber(speed)) return "--baud needs a line speed in bit/s, such as 19200 (scan: or a list, 19200,9600)";
      options.speeds.push_back(speed.toInt());
    }
    options.baud = options.speeds.front();
  }
  options.ecrGiven = parser.isSet(d.ecr);
  if (parser.isSet(d.ecr)) {
    const QString ecr = parser.value(d.ecr);
    // A plain number leaves registers empty, which is how later checks tell --ecr N from a list.
    // "5" sets only ecr to 5, and "0" is refused here without being tried as a list. "1,3,5-7"
    // goes to the list parser and ecr starts as the front of its result.
    if (isWholeNumber(ecr)) {
      if (ecr.toInt() < 1 || ecr.toInt() > 99) return "--ecr needs a register number from 1 to 99";
      options.ecr = ecr.toInt();
    } else {
      const auto numbers = parseRegisterList(ecr.toStdString());
      if (!numbers) return "--ecr needs a register number from 1 to 99, or a list of them such as 1,3,5-7";
      options.registers = *numbers;
      options.ecr = numbers->front();
    }
  }
  if (parser.isSet(d.fromEcr)) {
    const QString from = parser.value(d.fromEcr);
    if (!isWholeNumber(from) || from.toInt() < 1 || from.toInt() > 99)
      return "--from-ecr needs the number, 1 to 99, of the register whose backup it is";
    options.fromEcr = from.toInt();
  }
  if (parser.isSet(d.range)) {
    // Only the form is checked here: 20:5 gets through, and its bounds are judged later.
    options.range = parseRange(parser.value(d.range).toStdString());
    if (!options.range) return "--range needs FIRST:LAST or FIRST:LAST@DEVICE_FIRST, whole numbers";
  }
  if (parser.isSet(d.onError)) {
    const QString mode = parser.value(d.onError);
    if (mode == QLatin1String("abort"))
      options.onError = OnError::Abort;
    else if (mode == QLatin1String("skip"))
      options.onError = OnError::Skip;
    else
      return "--on-error needs abort or skip";
  }
  if (parser.isSet(d.trace)) {
    options.tracePath = bytesOf(parser.value(d.trace));
    if (options.tracePath.empty()) return "--trace needs a file name";
  }
  if (parser.isSet(d.changedFrom)) {
    options.changedFrom = bytesOf(parser.value(d.changedFrom));
    if (options.changedFrom.empty()) return "--changed-from needs the file of what the register holds";
  }
  options.first = parser.isSet(d.first);
  options.cut = parser.isSet(d.cut);
  options.changed = parser.isSet(d.changed);
  options.remembered = parser.isSet(d.remembered);
  // Both options must have been read by now; each names a different copy to compare with, and a
  // write uses one.
  if (options.changed && !options.changedFrom.empty())
    return "--changed compares with the remembered copy, --changed-from with OLD: give one of them";
  options.quiet = parser.isSet(d.quiet);
  options.json = parser.isSet(d.json);
  return std::nullopt;
}

}  // namespace

// "5:20@100" gives first "5", last "20" and deviceFirst "100"; "5:20" gives deviceFirst "5". The
// parts stay text, as the input type holds them, so leading zeros survive.
std::optional<CodingIntervalInput> parseRange(const std::string& text) {
  static const QRegularExpression form(QStringLiteral("^([0-9]{1,9}):([0-9]{1,9})(?:@([0-9]{1,9}))?$"));
  const auto match = form.match(QString::fromStdString(text));
  if (!match.hasMatch()) return std::nullopt;
  CodingIntervalInput range;
  range.use = true;
  range.first = match.captured(1).toStdString();
  range.last = match.captured(2).toStdString();
  range.deviceFirst = match.hasCaptured(3) ? match.captured(3).toStdString() : range.first;
  return range;
}

QStringList commandLineArguments(int argc, char* argv[]) {
  QStringList arguments;
  // Latin-1 maps each of the 256 byte values to the character of the same number, and toLatin1()
  // in bytesOf() maps it back. Another decoding here would break that round trip.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLatin1(argv[i]);
  return arguments;
}

// Help and version are answered before any value is checked, so --help works beside a malformed
// --ecr; an option the parser does not know still fails first.
ParsedCommandLine parseCommandLine(const QStringList& arguments) {
  Definitions d;
  QCommandLineParser parser;
  // With this mode -json means --json; without it Qt would read the word as the bundled short
  // options j, s, o and n.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOptions({d.port, d.baud, d.ecr, d.fromEcr, d.range, d.onError, d.trace, d.changedFrom, d.cut, d.changed, d.remembered, d.quiet, d.json, d.first, d.help, d.version});
  // parse() only reports an error, where process() would print it and end the program itself.
  if (!parser.parse(arguments)) return failure(bytesOf(parser.errorText()));

  ParsedCommandLine parsed;
  if (parser.isSet(d.help)) {
    parsed.outcome = ParsedCommandLine::Outcome::Help;
    return parsed;
  }
  if (parser.isSet(d.version)) {
    parsed.outcome = ParsedCommandLine::Outcome::Version;
    return parsed;
  }
  // The last of two values would win without a word.
  for (const QCommandLineOption* option : {&d.port, &d.baud, &d.ecr, &d.range, &d.onError, &d.trace, &d.changedFrom})
    if (parser.values(*option).size() > 1)
      return failure("--" + bytesOf(option->names().front()) + " is given more than once (give it once" +
                     (option == &d.baud || option == &d.ecr ? ", with a list if need be)" : ")"));
  if (auto error = readOptions(parser, d, parsed.options)) return failure(*error);

  // The positional list leaves out the program name, so its front is the command and the rest are
  // the command's arguments.
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return failure("no command given (ks740ctl --help lists them)");
  const std::string name = bytesOf(positional.front());
  const CommandSpec* command = findCommand(name);
  if (!command) return failure("unknown command '" + name + "' (ks740ctl --help lists them)");
  if (positional.size() - 1 != command->argumentCount) {
    std::string usage = std::string(command->name) + (command->argumentCount ? " " : "") + command->argumentNames;
    return failure("usage: ks740ctl [options] " + usage);
  }
  // tables prints its list on stdout already.
  if (parsed.options.json && name == "tables") return failure("--json does not apply to tables");
  if (!parsed.options.changedFrom.empty() && name != "write")
    return failure("--changed-from applies to write only");
  if (parsed.options.changed && name != "write") return failure("--changed applies to write only");
  // A fromEcr of 0 means the option was not given. A changedFrom that is not empty already implies
  // write, by the check above, so the order of these checks matters.
  if (parsed.options.fromEcr != 0 && name != "restore" && parsed.options.changedFrom.empty())
    return failure("--from-ecr applies to restore and to write --changed-from");
  if (parsed.options.fromEcr != 0 && !parsed.options.registers.empty())
    return failure("--from-ecr takes one register's backup into one register: give --ecr N, not a list");
  if (parsed.options.remembered && name != "diff") return failure("--remembered applies to diff only");
  const bool scan = name == "scan";
  // Only a list fills registers, so --ecr 3 passes for every command. scan is let through by name,
  // whatever its table entry says.
  if (!parsed.options.registers.empty() && !command->severalRegisters && !scan)
    return failure("--ecr LIST applies to probe, write, diff, clear, backup and restore (and scan); " + name +
                   " takes one --ecr N");
  if (parsed.options.speeds.size() > 1 && !scan) return failure("--baud LIST applies to scan only");
  if (parsed.options.first && !scan) return failure("--first applies to scan only");
  // These options have a default or an optional value in CliOptions, so the parser is asked
  // whether they were really given.
  if (scan)
    for (const QCommandLineOption* option : {&d.range, &d.onError, &d.cut})
      if (parser.isSet(*option)) return failure("--" + bytesOf(option->names().front()) + " does not apply to scan");
  parsed.options.command = name;
  for (qsizetype i = 1; i < positional.size(); ++i) parsed.options.arguments.push_back(bytesOf(positional[i]));
  parsed.outcome = ParsedCommandLine::Outcome::Run;
  return parsed;
}

}  // namespace ks
