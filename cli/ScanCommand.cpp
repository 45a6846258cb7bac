// scan: which registers answer on the port, at which speed. One poll try per
// number and speed; see link/Scan.h.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/InterruptFlag.h"
#include "cli/JsonReport.h"
#include "cli/ProgressDisplay.h"
#include "link/Ecr.h"
#include "link/RegisterList.h"
#include "link/Scan.h"
#include "transfer/ScanJournal.h"

namespace ks {

namespace {

// Registers found at each speed, in the form --ecr takes.
std::map<int32_t, std::vector<int>> numbersBySpeed(const std::vector<ScanPoint>& points) {
  // The map keeps the speeds in ascending order. The numbers are sorted afterwards because a
  // register found on a second try comes at the end of its speed, after higher numbers.
  std::map<int32_t, std::vector<int>> bySpeed;
  for (const ScanPoint& p : points) bySpeed[p.baud].push_back(p.number);
  for (auto& [baud, numbers] : bySpeed) std::sort(numbers.begin(), numbers.end());
  return bySpeed;
}

// Tells the terminal: a line on stdout per register the moment it answers
// (or a note on stderr with --json, whose stdout is the report), noise as
// notes, and the progress of each speed.
class TerminalScan : public ScanListener {
 public:
  TerminalScan(CommandContext& context, ProgressDisplay& progress, int numbersPerSpeed)
      : context_(context), progress_(progress), numbersPerSpeed_(numbersPerSpeed) {}

  // Called with each poll about to be made; returning false asks the scan to stop, which is how
  // Ctrl-C gets through.
  bool trying(const ScanProgress& progress) override {
    if (interruptRequested()) return false;
    // baud_ starts at 0, so the first poll begins a progress line too. Each change of speed
    // restarts the count and the clock, and the time left is for the current speed only.
    if (progress.point.baud != baud_) {
      baud_ = progress.point.baud;
      progress_.begin("scan " + std::to_string(baud_) + " bit/s", numbersPerSpeed_);
    }
    // Second tries are not counted, since the total holds each number once: ten numbers with two
    // tried again would otherwise run to 12/10.
    if (!progress.secondTry) progress_.step();
    return true;
  }

  void found(const ScanPoint& point) override {
    // The progress line is wiped first, or this line would be printed onto its end when both
    // streams go to the same terminal. The next step() draws it again.
    progress_.end();
    const std::string line =
        context_.portDevice() + " " + std::to_string(point.baud) + " " + std::to_string(point.number);
    if (context_.options().json) {
      context_.console().note("register found: " + line);
    } else {
      std::printf("%s\n", line.c_str());
      // Stdout to a pipe or file is buffered in blocks; without the flush a reader would not see
      // the register until much later.
      std::fflush(stdout);
    }
  }

  void noise(const ScanPoint& point, bool secondTry) override {
    progress_.end();
    context_.console().note("noise at " + std::to_string(point.baud) + " bit/s when polling register " +
                            std::to_string(point.number) +
                            (secondTry ? " again: no complete reply at this speed"
                                       : ": no complete reply; it is tried again after the other numbers"));
  }

 private:
  CommandContext& context_;
  ProgressDisplay& progress_;
  int numbersPerSpeed_;
  int32_t baud_ = 0;
};

// A list of registers wins over a single --ecr number. With neither, plan.numbers stays empty, and
// scanNumbers() is what turns the plan into the numbers to poll. The single number is taken only
// if it was given, because options.ecr has a value to read either way.
ScanPlan planOf(const CliOptions& options) {
  ScanPlan plan;
  plan.speeds.assign(options.speeds.begin(), options.speeds.end());
  if (!options.registers.empty())
    plan.numbers.assign(options.registers.begin(), options.registers.end());
  else if (options.ecrGiven)
    plan.numbers = {options.ecr};
  plan.stopAtFirst = options.first;
  return plan;
}

std::string pollsText(int tries) { return std::to_string(tries) + (tries == 1 ? " poll" : " polls"); }

void summarise(const CommandContext& context, const ScanRecord& record) {
  const Console& console = context.console();
  const std::string where = " on " + context.portName();
  const ScanResult& result = record.result;
  for (const auto& [baud, numbers] : numbersBySpeed(result.found))
    console.note(std::to_string(numbers.size()) + (numbers.size() == 1 ? " register" : " registers") + " at " +
                 std::to_string(baud) + " bit/s" + where + ": --baud " + std::to_string(baud) + " --ecr " +
                 registerListText(numbers));
  // A scan that could not go on says so itself; what it found is listed.
  if (record.code < 0) return;
  // A scan stopped early has not tried every number: it says so instead.
  if (result.found.empty() && !result.stopped)
    console.error("no register answered" + where + " (" + pollsText(result.tries) + ")");
  if (!result.noise.empty())
    console.note("noise on the line at " + scanPointsText(result.noise) +
                 " (speed:number): no complete reply; a register at another speed, two registers with one "
                 "number, or a register behind a bad cable");
  if (result.stopped)
    console.error("interrupted after " + pollsText(result.tries) + (result.found.empty() ? ", none answered" : "") +
                  ": the scan did not try every speed and number");
}

// Builds the report as one line of JSON. Found registers appear twice: in "found" as single points
// in the order they were found, and in "ecr_lists" grouped by speed.
std::string scanJson(const std::string& port, ExitCode exit, const ScanRecord& record) {
  auto points = [](const std::vector<ScanPoint>& list) {
    std::string text = "[";
    for (size_t i = 0; i < list.size(); ++i)
      text += std::string(i ? ", " : "") + "{\"speed\": " + std::to_string(list[i].baud) +
              ", \"register\": " + std::to_string(list[i].number) + "}";
    return text + "]";
  };
  // Holds the opening bracket from the start, so a size above 1 means an entry is already there
  // and a comma is due. The closing bracket is added in the return below.
  std::string lists = "[";
  for (const auto& [baud, numbers] : numbersBySpeed(record.result.found))
    lists += std::string(lists.size() > 1 ? ", " : "") + "{\"speed\": " + std::to_string(baud) +
             ", \"ecr\": " + jsonString(registerListText(numbers)) + "}";
  return "{\"command\": \"scan\", \"port\": " + jsonString(port) + ", \"exit\": " +
         std::to_string(exitStatus(exit)) + ", \"outcome\": " + jsonString(scanOutcomeName(record)) +
         ", \"tries\": " + std::to_string(record.result.tries) + ", \"found\": " + points(record.result.found) +
         ", \"ecr_lists\": " + lists + "], \"noise\": " + points(record.result.noise) + "}\n";
}

}  // namespace

ExitCode runScan(CommandContext& context) {
  const CliOptions& options = context.options();
  ScanRecord record{"ks740ctl", "", planOf(options), {}, 0};
  if (const ExitCode prepared = context.preparePort(options.speeds); prepared != ExitCode::Done) {
    record.code = -2;
    if (options.json) std::fputs(scanJson(options.port, prepared, record).c_str(), stdout);
    return prepared;
  }
  const PortSelection& port = context.portSelection();
  record.port = context.portDevice();

  ProgressDisplay progress(!options.quiet && ::isatty(2));
  TerminalScan listener(context, progress, int(scanNumbers(record.plan).size()));
  EcrClosePort(port.number);
  record.code = EcrScan(port.number, port.device, record.plan, listener, record.result);
  progress.end();

  if (const std::string journal = writeScanJournal(record); !journal.empty())
    context.console().error("the journal was not written: " + journal);
  ExitCode exit = record.result.found.empty() ? ExitCode::NoRegister : ExitCode::Done;
  if (record.code < 0 && record.result.tries > 0) {
    // A line lost once the polls had begun: the scan is cut short, as any
    // run whose device goes.
    context.console().error("the scan of " + context.portName() + " was cut short after " +
                            pollsText(record.result.tries) + ": the device went away or could not be opened again");
    exit = ExitCode::Failed;
  } else if (record.code < 0) {
    // A port that would not open: no register answers.
    context.console().error("cannot scan " + context.portName() + ": " + EcrLastErrorText());
    exit = ExitCode::NoRegister;
  } else if (record.result.stopped) {
    exit = ExitCode::Failed;
  }
  summarise(context, record);
  if (options.json) std::fputs(scanJson(record.port, exit, record).c_str(), stdout);
  return exit;
}

}  // namespace ks
