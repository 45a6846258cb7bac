#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/JsonReport.h"
#include "cli/PortSelection.h"
#include "cli/TableArgument.h"
#include "cli/TableFiles.h"
#include "transfer/TableDifference.h"
#include "workspace/Catalogue.h"

namespace ks {
namespace {

TransferRange rangeOf(const CommandContext& context, int page) {
  if (page == kArticlesPage && context.options().range)
    return std::get<TransferRange>(checkCodingInterval(*context.options().range));
  return isGridPage(page) ? wholeTableRange(page) : TransferRange{1, 1, 1};
}

// One line per differing field on stdout, as diff(1) shows its lines:
//   departments record 7, Название отдела (22 символа): "Dept 7" -> "New 7"
// A record of which nothing is known has a line that says so, and its
// fields "(not remembered) -> ..." or "(not read) -> ...".
// An operator's password is never printed: "operators record 1, Пароль: (changed)".
// In a series each line starts with its register ("register 3: ").
void printDifferences(const std::string& subject, int page, const std::vector<RecordDifference>& differences,
                      bool remembered) {
  const char* unknownText = remembered ? "not remembered" : "not read";
  for (const RecordDifference& difference : differences) {
    std::string where = subject + tableInfo(page).name + " record " + std::to_string(difference.record);
    if (difference.row != difference.record) where += " (row " + std::to_string(difference.row) + ")";
    if (difference.unknown) std::printf("%s: %s\n", where.c_str(), unknownText);
    for (const FieldDifference& field : difference.fields) {
      const std::string name = field.name.empty() ? "field " + std::to_string(field.field) : field.name;
      if (isPasswordField(page, field.field)) {
        std::printf("%s, %s: (changed)\n", where.c_str(), name.c_str());
        continue;
      }
      const std::string held = difference.unknown        ? std::string("(") + unknownText + ")"
                               : field.registerMissing ? "(no such field)"
                                                       : jsonRecordText(field.registerValue);
      std::printf("%s, %s: %s -> %s\n", where.c_str(), name.c_str(), held.c_str(),
                  jsonRecordText(field.fileValue).c_str());
    }
  }
  std::fflush(stdout);
}

// The port as the messages name it; a device path that is not there says so.
std::string portName(const CommandContext& context) {
  const auto selection = selectPort(context.options().port);
  const auto* port = std::get_if<PortSelection>(&selection);
  if (!port) return context.options().port;
  std::error_code error;
  if (!port->device.empty() && !std::filesystem::exists(port->device, error)) return port->name + " (no such device)";
  return port->name;
}

// "2 records of register 1 differ from FILE; 1 record of register 1 not
// known": a record not read or not remembered is not known to differ.
std::string differencesText(const std::vector<RecordDifference>& differences, const std::string& ecr,
                            const std::string& file) {
  const auto unknown = size_t(std::count_if(differences.begin(), differences.end(),
                                            [](const RecordDifference& d) { return d.unknown; }));
  const size_t known = differences.size() - unknown;
  const auto records = [&](size_t n) {
    return std::to_string(n) + (n == 1 ? " record" : " records") + " of register " + ecr;
  };
  std::string text;
  if (known > 0) text = records(known) + (known == 1 ? " differs" : " differ") + " from " + file;
  if (unknown > 0) text += (text.empty() ? "" : "; ") + records(unknown) + " not known (not read or not remembered)";
  return text;
}

bool remembersAny(const RegisterCopy& copy, int page, const TransferRange& range) {
  for (int row = range.firstRow; row <= range.lastRow; ++row)
    if (copy.find(page, range.deviceRecordOf(row))) return true;
  return false;
}

// The register's records by the remembered copy: nothing goes on the line,
// the port is not even opened. A port that is not there has no remembered
// copy, which is said, as for a register never read or written here.
ExitCode compareWithRememberedCopy(CommandContext& context, int page, std::vector<RecordDifference>& differences) {
  RememberedCopy remembered = context.rememberedCopy();
  if (const std::string problem = remembered.load(page); !problem.empty()) context.console().error(problem);
  const TransferRange range = rangeOf(context, page);
  if (!remembersAny(remembered.copy(), page, range))
    context.console().error(std::string(tableInfo(page).name) + ": nothing is remembered for " + portName(context) +
                            " register " + std::to_string(context.options().ecr) +
                            (context.options().range ? " in the range" : ""));
  differences = rememberedDifferences(remembered.copy(), context.workspace(), page, range);
  return ExitCode::Done;
}

// The register's records as read now; the read brings the remembered copy
// up to date, so that a write --changed after it sends exactly the records
// listed.
ExitCode compareWithRead(CommandContext& context, int page, const std::string& file,
                         std::vector<RecordDifference>& differences) {
  const TableWorkspace fileSide = context.workspace();
  if (const ExitCode connected = context.connect(); connected != ExitCode::Done) return connected;
  const TransferRun run = context.read(page, {file});
  context.disconnect();
  const ExitCode code = context.report(run, page, "read");
  const auto outcome = run.result.outcome;
  if (outcome != TransferOutcome::Completed && outcome != TransferOutcome::CompletedWithGaps) {
    context.console().error(std::string(tableInfo(page).name) + ": not compared with " + file);
    return worse(code, ExitCode::Failed);
  }
  // A grid record is compared as the register's reply gave it: a record the
  // read had to round or fill in differs from a file that says otherwise.
  differences = run.registerCopy
                    ? rememberedDifferences(*run.registerCopy, fileSide, page, rangeOf(context, page))
                    : tableDifferences(context.workspace(), fileSide, page, rangeOf(context, page), run.failed);
  return code;
}

}  // namespace

// diff TABLE FILE: compares the register's table (or the --range) with FILE
// as a write would send it, after reading it or (--remembered) with its
// remembered copy. Exit 0 when they are the same, 1 when they differ or
// records are unknown, as diff(1) does.
ExitCode runDiff(CommandContext& context) {
  const std::string& tableArgument = context.options().arguments.at(0);
  const std::string file = context.options().arguments.at(1);
  const auto page = tablePage(tableArgument);
  if (!page) return context.usage(unknownTableText(tableArgument));
  if (auto error = context.rangeError(*page)) return context.usage(*error);
  if (const ExitCode loaded = loadTable(context, *page, file); loaded != ExitCode::Done) return loaded;
  if (const ExitCode checked = checkWritable(context, *page, file, CheckFor::Diff); checked != ExitCode::Done) return checked;

  std::vector<RecordDifference> differences;
  // A parameter table is one record, not remembered: it is read.
  const bool remembered = context.options().remembered && isGridPage(*page);
  const ExitCode code = remembered ? compareWithRememberedCopy(context, *page, differences)
                                   : compareWithRead(context, *page, file, differences);
  if (code != ExitCode::Done && code != ExitCode::Failed) return code;
  if (code == ExitCode::Failed && differences.empty()) return code;

  const std::string subject =
      context.options().registers.size() > 1 ? "register " + std::to_string(context.options().ecr) + ": " : "";
  if (!context.options().json) printDifferences(subject, *page, differences, remembered);
  const std::string table = tableInfo(*page).name;
  const std::string ecr = std::to_string(context.options().ecr);
  if (differences.empty()) {
    context.console().note(table + ": register " + ecr + " holds " + file);
  } else {
    context.console().note(table + ": " + differencesText(differences, ecr, file));
  }
  context.noteDifferences(*page, file, differences);
  return differences.empty() ? code : ExitCode::Failed;
}

}  // namespace ks
