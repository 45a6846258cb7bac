/*
 * Moves one grid table between the workspace and a CSV file, leaving the conversion to parseCsv
 * and composeCsv. Loading takes the whole file into memory and parses it into a separate table,
 * which reaches the workspace only when no problem was found. Saving composes all the bytes first
 * and passes them to the atomic replacement in one piece.
 */
#include "files/CsvFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "files/AtomicFileWrite.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

CsvLoadResult cannotOpen(std::string why) { return {CsvLoadResult::Status::CannotOpen, {}, std::move(why)}; }

}  // namespace

bool isCsvPath(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  // Setting bit 0x20 turns 'C' (0x43) into 'c' (0x63), and only those two bytes give 'c'.
  return extension.size() == 4 && extension[0] == '.' && (extension[1] | 0x20) == 'c' &&
         (extension[2] | 0x20) == 's' && (extension[3] | 0x20) == 'v';
}

CsvLoadResult loadCsvFile(const std::filesystem::path& path, int page, TableWorkspace& workspace) {
  // Only a plain file: opening a pipe would wait for a writer that may never come.
  std::error_code ec;
  const auto type = std::filesystem::status(path, ec).type();
  if (type == std::filesystem::file_type::directory) return cannotOpen(std::strerror(EISDIR));
  if (!ec && type != std::filesystem::file_type::regular) return cannotOpen("not a regular file");
  // Cleared so that the messages below cannot carry an error left by an earlier call.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return cannotOpen(errno != 0 ? std::strerror(errno) : "cannot be read");
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return cannotOpen(errno != 0 ? std::strerror(errno) : "cannot be read");

  TableData staging;
  CsvProblem problem = parseCsv(page, bytes, staging);
  if (problem.kind != CsvProblem::Kind::None) return {CsvLoadResult::Status::Refused, std::move(problem), {}};
  workspace.replaceTable(page, std::move(staging));
  return {};
}

SaveResult saveCsvFile(const std::filesystem::path& path, int page, const TableWorkspace& workspace) {
  return saveResultOf(replaceFileAtomically(path, composeCsv(page, workspace.table(page)), tableFileAccess(page)));
}

}  // namespace ks
