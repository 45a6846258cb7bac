#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <vector>

#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/TableFiles.h"
#include "workspace/Catalogue.h"

namespace ks {

namespace {

using FoundFiles = std::array<std::vector<std::filesystem::path>, kPageCount>;

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The table files in `folder`, by page: every plain file whose extension,
// in any letter case, is a table's.
FoundFiles findTableFiles(const std::filesystem::path& folder, std::error_code& error) {
  FoundFiles found;
  // increment(error) rather than a range-for: the range-for's ++ throws on a
  // read error in the middle of the folder.
  std::filesystem::directory_iterator entry(folder, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    std::error_code ignored;
    if (!entry->is_regular_file(ignored)) continue;
    const std::string extension = lowerCase(entry->path().extension().string());
    for (int page = 0; page < kPageCount; ++page)
      if (extension == "." + fileExtension(page)) found[size_t(page)].push_back(entry->path());
  }
  return found;
}

}  // namespace

// restore DIR: every table file in DIR, in page order. All files are loaded
// and checked before the port is opened; one bad file, or two files for one
// table, and nothing is sent.
ExitCode runRestore(CommandContext& context) {
  const std::filesystem::path folder = context.options().arguments.at(0);
  if (context.options().range) return context.usage("--range does not apply to restore: it writes whole tables");
  std::error_code error;
  const FoundFiles found = findTableFiles(folder, error);
  if (error) return context.usage("cannot read folder " + folder.string() + ": " + error.message());

  std::vector<int> pages;
  std::vector<std::string> names;
  for (int page = 0; page < kPageCount; ++page) {
    std::vector<std::filesystem::path> files = found[size_t(page)];
    if (files.empty()) continue;
    if (files.size() > 1) {
      std::sort(files.begin(), files.end());
      std::string names;
      for (const auto& file : files) names += (names.empty() ? "" : ", ") + file.filename().string();
      return context.usage(folder.string() + " holds more than one file for the " + tableInfo(page).name +
                           " table: " + names);
    }
    if (const ExitCode loaded = loadTable(context, page, files.front()); loaded != ExitCode::Done) return loaded;
    if (const ExitCode checked = checkWritable(context, page, files.front()); checked != ExitCode::Done) return checked;
    pages.push_back(page);
    names.push_back(files.front().string());
  }
  if (pages.empty()) return context.usage(folder.string() + " holds no table file (ks740ctl tables lists the extensions)");

  if (const ExitCode connected = context.connect(); connected != ExitCode::Done) return connected;
  ExitCode code = ExitCode::Done;
  size_t written = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    const int page = pages[i];
    const TransferRun run = context.write(page, {names[i]});
    code = worse(code, context.report(run, page, "written", i + 1 < pages.size()));
    if (run.result.outcome == TransferOutcome::Completed) ++written;
    if (!context.goesOn(run)) break;
  }
  context.disconnect();
  const std::string summary = std::to_string(written) + " of " + std::to_string(pages.size()) +
                              " table files from " + folder.string() + " written in full into register " +
                              std::to_string(context.options().ecr);
  if (code == ExitCode::Done)
    context.console().note(summary);
  else
    context.console().error(summary);
  return code;
}

}  // namespace ks
