#include <filesystem>

#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/TableArgument.h"
#include "cli/TableFiles.h"
#include "files/CsvFile.h"
#include "workspace/Catalogue.h"

namespace ks {

// convert IN OUT: a table file to CSV or a CSV file to a table file, without a
// register. The table is the one whose extension the table file carries.
ExitCode runConvert(CommandContext& context) {
  const std::filesystem::path in = context.options().arguments.at(0);
  const std::filesystem::path out = context.options().arguments.at(1);
  if (isCsvPath(in) == isCsvPath(out))
    return context.usage("convert takes a table file and a CSV file (.csv), one of each");
  const std::filesystem::path& tableFile = isCsvPath(in) ? out : in;
  const auto page = tablePageOfFile(tableFile);
  if (!page)
    return context.usage("cannot tell the table from the name " + tableFile.string() +
                         ": its extension must be a table's (.ART, .OPR, .OPL, .OTD, .HFT)");
  if (auto error = csvPageError(*page)) return context.usage(*error);
  if (auto error = outputPathError(out)) return context.usage(*error);
  if (const ExitCode loaded = loadTable(context, *page, in); loaded != ExitCode::Done) return loaded;
  if (const ExitCode saved = saveTable(context, *page, out); saved != ExitCode::Done) return saved;
  context.console().note(in.string() + " converted into " + out.string());
  return ExitCode::Done;
}

}  // namespace ks
