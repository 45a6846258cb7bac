/*
 * Moves one page's table between a CSV file and the workspace. A load parses into a separate table
 * and touches the workspace only when no problem was found; a save composes the whole text first
 * and then replaces the file.
 */
#include "files/CsvFile.h"

#include "files/AtomicFileWrite.h"
#include "files/FileBytes.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

CsvLoadResult cannotOpen(std::string why) { return {CsvLoadResult::Status::CannotOpen, {}, std::move(why), {}}; }

}  // namespace

bool isCsvPath(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  // Setting bit 0x20 turns an ASCII capital into its small letter (0x43 "C" becomes 0x63 "c"), so
  // ".CSV" matches too.
  return extension.size() == 4 && extension[0] == '.' && (extension[1] | 0x20) == 'c' &&
         (extension[2] | 0x20) == 's' && (extension[3] | 0x20) == 'v';
}

CsvLoadResult loadCsvFile(const std::filesystem::path& path, int page, TableWorkspace& workspace) {
  const FileBytes file = readFileBytes(path);
  if (file.status == FileBytes::Status::CannotOpen) return cannotOpen(file.systemError);
  if (file.status == FileBytes::Status::TooLarge) return {CsvLoadResult::Status::TooLarge, {}, {}, {}};

  TableData staging;
  CsvLoadResult result;
  result.problem = parseCsv(page, file.bytes, staging, &result.summary);
  if (result.problem.kind != CsvProblem::Kind::None) {
    result.status = CsvLoadResult::Status::Refused;
    return result;
  }
  workspace.replaceTable(page, std::move(staging));
  // Every row of a loaded table is the file's, empty ones included.
  workspace.markKnown(page);
  return result;
}

SaveResult saveCsvFile(const std::filesystem::path& path, int page, const TableWorkspace& workspace) {
  // The page decides the access, so a CSV of the operators table is readable by its owner alone.
  return saveResultOf(replaceFileAtomically(path, composeCsv(page, workspace.table(page)), tableFileAccess(page)));
}

}  // namespace ks
