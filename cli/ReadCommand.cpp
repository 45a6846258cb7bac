#include <filesystem>

#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/RecordList.h"
#include "cli/TableArgument.h"
#include "cli/TableFiles.h"
#include "files/CsvFile.h"
#include "transfer/CodingInterval.h"
#include "workspace/Catalogue.h"

namespace ks {

namespace {

// The rows of the device records a read did not get, as the file numbers
// them: with --range 1:5@10, record 12 is row 3.
std::string rowsNotRead(const CommandContext& context, int page, const std::vector<int>& records) {
  const bool moved = page == kArticlesPage && context.options().range;
  const TransferRange range = moved ? std::get<TransferRange>(checkCodingInterval(*context.options().range))
                                    : TransferRange{1, 0, 1};
  if (range.firstRow == range.firstDeviceRecord)
    return "the rows of the device records not read (" + recordListText(records) + ")";
  std::string rows;
  for (int record : records)
    rows += (rows.empty() ? "" : ", ") + std::to_string(range.firstRow + record - range.firstDeviceRecord) +
            " (device record " + std::to_string(record) + ")";
  return "rows " + rows + ", not read,";
}

}  // namespace

// read TABLE FILE. With --range only the rows of the range are read; the
// others come from FILE when it exists already, so that a range read updates
// a file instead of emptying the rest of it. FILE is written only when the
// read ran to the end; a read that stopped leaves any old FILE as it was.
ExitCode runRead(CommandContext& context) {
  const std::string& tableArgument = context.options().arguments.at(0);
  const std::filesystem::path file = context.options().arguments.at(1);
  const auto page = tablePage(tableArgument);
  if (!page) return context.usage(unknownTableText(tableArgument));
  if (auto error = context.rangeError(*page)) return context.usage(*error);
  if (auto error = outputPathError(file)) return context.usage(*error);
  if (auto error = otherTableError(file, *page)) return context.usage(*error);
  if (isCsvPath(file))
    if (auto error = csvPageError(*page)) return context.usage(*error);
  std::error_code ignored;
  const bool updatesFile = context.options().range && std::filesystem::exists(file, ignored);
  if (updatesFile)
    if (const ExitCode loaded = loadTable(context, *page, file); loaded != ExitCode::Done) return loaded;

  context.plan("read", *page, {file.string()});
  if (const ExitCode connected = context.connect(); connected != ExitCode::Done) return connected;
  const TransferRun run = context.read(*page, {file.string()}, [&] { return saveTable(context, *page, file); });
  context.disconnect();

  ExitCode code = context.report(run, *page, "read");
  const auto outcome = run.result.outcome;
  if (outcome != TransferOutcome::Completed && outcome != TransferOutcome::CompletedWithGaps) {
    context.console().error(file.string() + " was not written");
    return code;
  }
  code = worse(code, run.saved);
  if (run.saved == ExitCode::Done) warnUnwritable(context, *page, file);
  if (code != ExitCode::Usage && !run.failed.empty() && isGridPage(*page)) {
    const std::string kept = file.string() + ": " + rowsNotRead(context, *page, run.failed) + " " +
                             (updatesFile ? "keep the file's earlier contents" : "are empty");
    context.console().error(kept);
    context.noteFile({file.string(), "rows_not_read", kept});
  }
  if (code != ExitCode::Usage) context.console().note(std::string(tableInfo(*page).name) + " read into " + file.string());
  return code;
}

}  // namespace ks
