/*
 * Prepares table files for the commands: checks paths and extensions, loads a file into a
 * workspace, looks for records a write could not send as they stand, and saves tables that were
 * read. A refusal goes out through context.usage, whose ExitCode the function returns; a finding
 * that does not stop the command goes to the console and, through noteFile, into the report.
 * markFileRowsStated, checkWritable and warnUnwritable work on the context's workspace, so the
 * table has to be in it before they are called. They and loadRegisterCopy take their rows from
 * writeRange, which keeps row numbers and device records in step.
 */
#include "cli/TableFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/CommandContext.h"
#include "cli/FileReport.h"
#include "codec/RecordEncoding.h"
#include "codec/SendableText.h"
#include "files/CsvFile.h"
#include "files/CsvTable.h"
#include "files/TableFileExtension.h"
#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"
#include "transfer/CutFields.h"
#include "transfer/WriteRangeCheck.h"
#include "workspace/Catalogue.h"
#include "workspace/Cp1251.h"

namespace ks {

namespace {

// The heading of a grid column or the label of a parameter box.
std::string fieldName(int page, int field) {
  // Headings are indexed by the field number itself, boxes by the number less one: field 1 is
  // headings[1] but boxes[0]. Field 0 has no box, and at() would throw for it, so problemText
  // leaves the name out when the field is 0.
  const TableInfo& table = tableInfo(page);
  if (isGridPage(page)) return table.headings.at(size_t(field));
  return table.boxes.at(size_t(field - 1)).label;
}

// A row of the file, and the device record a --range maps it onto when
// that is another number.
std::string rowPlace(const TransferRange& range, int row) {
  // With --range 1:3@11 row 2 reads "row 2 (device record 12)"; where both numbers agree it is
  // plain "record 2".
  const int record = range.deviceRecordOf(row);
  if (record == row) return "record " + std::to_string(row);
  return "row " + std::to_string(row) + " (device record " + std::to_string(record) + ")";
}

// Where and why a record of `range` cannot be written, and what came of it.
std::string problemText(const std::string& path, const RecordEncodingProblem& problem, const TransferRange& range,
                        const std::string& consequence = "nothing was sent") {
  // A parameter table is a single record, so a row number would say nothing there. Field 0 marks a
  // problem that belongs to no one field, and the field part is then dropped.
  const std::string record = isGridPage(problem.page) ? rowPlace(range, problem.row) : "the record";
  const std::string field = problem.field == 0 ? ""
                                               : ", field " + std::to_string(problem.field) + " (" +
                                                     fieldName(problem.page, problem.field) + ")";
  // This text can reach both the console and the report's file notes, so the value of a password
  // field is replaced by words before any message quotes it. Other values are converted from
  // CP1251, and characters that would not show are written as codes.
  const std::string text = isPasswordField(problem.page, problem.field)
                               ? std::string("the password")
                               : "\"" + unseenAsCodes(fromCp1251(problem.text).toStdString()) + "\"";
  std::string why;
  // The two length problems leave the value out, and an empty box has none to quote. The switch
  // has no default, so a new Kind needs a case here or its message gives no reason.
  switch (problem.kind) {
    case RecordEncodingProblem::Kind::NotANumber:
      why = text + " is not a number";
      break;
    case RecordEncodingProblem::Kind::TooLong:
      why = "too long for one write request to the register";
      break;
    case RecordEncodingProblem::Kind::TooLongForReadBack:
      why = "too long for the register's read reply (" + std::to_string(kReadReplyLimit) + " bytes)";
      break;
    case RecordEncodingProblem::Kind::Unsendable:
      why = text + " holds the byte " + byteName(problem.byte) + ", which cannot be sent to the register";
      break;
    case RecordEncodingProblem::Kind::BadParameter:
      why = text + " is not one of the box's values (a whole number: " + problem.allowed + ")";
      break;
    case RecordEncodingProblem::Kind::EmptyParameter:
      why = "is empty (a whole number: " + problem.allowed + ")";
      break;
  }
  return path + ": " + record + field + ": " + why + "; " + consequence;
}

}  // namespace

std::optional<std::string> csvPageError(int page) {
  // loadTableInto and saveTable ask this before they call the CSV code, so that code gets grid
  // pages only from here.
  if (isGridPage(page)) return std::nullopt;
  return std::string("the ") + tableInfo(page).name +
         " table is a parameter record, not a grid; it is kept in table files only, not in CSV";
}

std::string unknownTableText(const std::string& argument) {
  return "unknown table '" + argument + "' (ks740ctl tables lists the names, page numbers and extensions)";
}

std::optional<std::string> outputPathError(const std::filesystem::path& path) {
  // Tested first because an empty path has no parent: the folder would become "." below, and the
  // empty name would pass whenever the current folder is writable.
  if (path.empty()) return "the file name is empty";
  std::error_code error;
  // The error_code form returns false instead of throwing, so a file that does not exist yet
  // simply goes on to the folder checks. A bare name such as "articles.art" has no parent path and
  // is checked against ".".
  if (std::filesystem::is_directory(path, error)) return path.string() + " is a folder, not a file";
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, error)) return "folder " + folder.string() + " does not exist";
  if (::access(folder.c_str(), W_OK) != 0) {
    // Kept before the second access() call, which may overwrite errno; the message has to say why
    // the folder refused, not the file.
    const int folderError = errno;
    // A file that may be written is saved in place when its folder is read-only.
    if (::access(path.c_str(), W_OK) != 0)
      return "cannot write into folder " + folder.string() + ": " + std::strerror(folderError);
  }
  return std::nullopt;
}

std::optional<std::string> otherTableError(const std::filesystem::path& path, int page) {
  const std::optional<int> other = otherTableOfFile(path, page);
  if (!other) return std::nullopt;
  return path.string() + " has the extension of the " + tableInfo(*other).name + " table (." +
         tableInfo(*other).extension + "), not of the " + tableInfo(page).name + " table (." +
         tableInfo(page).extension + "); nothing was done";
}

// The workspace is a parameter so that loadRegisterCopy can fill one of its own. The extension is
// compared before the file is read. The count of a parameter line is checked only after loading,
// so a caller has to stop on anything but Done and not use the workspace. That count is held
// against the boxes, not the record's fields: 10 values are enough for the service table, whose
// eleventh field has no box.
static ExitCode loadTableInto(CommandContext& context, TableWorkspace& workspace, int page,
                              const std::filesystem::path& path) {
  if (auto error = otherTableError(path, page)) return context.usage(*error);
  if (isCsvPath(path)) {
    if (auto error = csvPageError(page)) return context.usage(*error);
    const CsvLoadResult result = loadCsvFile(path, page, workspace);
    if (result.status == CsvLoadResult::Status::Ok) {
      // Converted numbers do not fail the load; the text is empty when there is nothing to tell,
      // and then neither the console nor the report gets a line.
      if (const std::string converted = csvSummaryText(path.string(), result.summary); !converted.empty()) {
        context.console().note(converted);
        context.noteFile({path.string(), "numbers_converted", converted});
      }
      return ExitCode::Done;
    }
    return context.usage(csvLoadFailureText(path.string(), page, result) + "; nothing was changed");
  }
  const LoadResult result = loadTableFile(path, page, workspace);
  if (result.status != LoadResult::Status::Ok) return context.usage(loadFailureText(path.string(), page, result));
  // The window keeps the text of a box the line has no value for; a command
  // has no earlier text to keep, and would send those boxes empty.
  if (isParameterPage(page) && result.values < tableInfo(page).fields)
    return context.usage(path.string() + ": line 1 holds " + std::to_string(result.values) + " of the " +
                         std::to_string(tableInfo(page).fields) + " values of the " + tableInfo(page).name +
                         " table, each followed by \";\"; nothing was sent");
  return ExitCode::Done;
}

ExitCode loadTable(CommandContext& context, int page, const std::filesystem::path& path) {
  return loadTableInto(context, context.workspace(), page, path);
}

// The rows a write covers. --range counts for the articles page alone, and an interval that
// checkCodingInterval does not turn into a TransferRange leaves the whole table.
static TransferRange writeRange(const CommandContext& context, int page) {
  if (page == kArticlesPage && context.options().range) {
    const auto checked = checkCodingInterval(*context.options().range);
    if (auto* interval = std::get_if<TransferRange>(&checked)) return *interval;
  }
  return wholeTableRange(page);
}

// A row counts as the operator's when it differs from what the page was
// kept with; a row that equals it (an empty row, in the fresh workspace of a
// command) is kept once with another text and given its own back.
void markFileRowsStated(CommandContext& context, int page) {
  if (!isGridPage(page)) return;
  TableWorkspace& workspace = context.workspace();
  const TransferRange range = writeRange(context, page);
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    // Such a row already counts as the operator's, so its kept text is left alone.
    if (workspace.isRecordChanged(page, row)) continue;
    const std::string text = workspace.text(page, row, 1);
    // The order of these three steps matters. For an empty row, " " is set and kept as the
    // unchanged state, then "" is put back and differs from it, so the row counts as changed.
    // Without the first step the last would restore the very text that was kept, and the row would
    // still count as unchanged.
    workspace.setText(page, row, 1, text + " ");
    workspace.markRecordUnchanged(page, row);
    workspace.setText(page, row, 1, text);
  }
}

std::optional<std::string> onlyChangedPageError(const std::string& option, int page) {
  if (isGridPage(page)) return std::nullopt;
  return option + " applies to the grid tables (articles, operators, payments, departments, header); " +
         tableInfo(page).name + " is one record";
}

ExitCode loadRegisterCopy(CommandContext& context, int page, const std::filesystem::path& oldFile, bool fullLayout) {
  if (auto error = onlyChangedPageError("--changed-from", page)) return context.usage(*error);
  // A separate workspace, so that OLD does not overwrite the FILE rows in the context's own. With
  // --range 1:3@11, device record 11 is compared with row 11 of OLD in full layout, and with row 1
  // otherwise.
  TableWorkspace old;
  if (const ExitCode loaded = loadTableInto(context, old, page, oldFile); loaded != ExitCode::Done) return loaded;
  // Otherwise row r of OLD and row r of FILE stand for the same device record.
  context.compareWith(fullLayout ? RegisterCopy::ofTable(old, page)
                                 : RegisterCopy::ofTable(old, page, writeRange(context, page)),
                      oldFile.string());
  return ExitCode::Done;
}

// What --cut sends of a field: "row 3, field 2 (Название): 30 characters as 22".
static std::string cutFieldText(int page, const TransferRange& range, const CutField& field) {
  const std::string where = rowPlace(range, field.row) + ", field " + std::to_string(field.field) + " (" +
                            fieldName(page, field.field) + ")";
  // A rounded number is shown by its values, 12.555 as 12.56, a cut text by its lengths only.
  if (field.rounded()) return where + ": " + field.number + " as " + field.roundedTo;
  return where + ": " + std::to_string(field.length) + " characters as " + std::to_string(field.width);
}

void warnUnwritable(CommandContext& context, int page, const std::filesystem::path& path) {
  constexpr size_t kListed = 5;
  // Only the rows read now hold what the register holds.
  const TransferRange range = writeRange(context, page);
  // A parameter page lists all its problems, so total equals the list. A grid page lists at most
  // kListed and counts the others in total: with 8 bad records, 5 are named and the last line says
  // "and 3 more records".
  EncodingProblems problems;
  if (isParameterPage(page)) {
    problems.listed = findParameterProblems(context.workspace(), page);
    problems.total = int(problems.listed.size());
  } else {
    problems = findUnencodableRecords(context.workspace(), page, range, kListed);
  }
  const auto warn = [&](const std::string& text) {
    context.console().error("warning: " + text);
    context.noteFile({path.string(), "not_writable", "warning: " + text});
  };
  for (const RecordEncodingProblem& problem : problems.listed)
    warn(problemText(path.string(), problem, range,
                     "the register holds it, and a write or restore of this file is refused until it is mended"));
  if (const int more = problems.total - int(problems.listed.size()); more > 0)
    warn(path.string() + ": and " + std::to_string(more) + (more == 1 ? " more record" : " more records") +
         " that a write of this file would refuse");
}

ExitCode checkWritable(CommandContext& context, int page, const std::filesystem::path& path, CheckFor use) {
  std::optional<RecordEncodingProblem> problem;
  const TransferRange range = writeRange(context, page);
  if (isParameterPage(page))
    problem = findUnencodableParameters(context.workspace(), page);
  else
    problem = findUnencodableRecord(context.workspace(), page, range);
  // Encoding problems come before the cut check and are refused even with --cut, which lifts only
  // the refusal of long texts and extra decimals.
  if (problem) return context.usage(problemText(path.string(), *problem, range));
  if (!isGridPage(page)) return ExitCode::Done;
  const WritePlan all = planWrite(context.workspace(), page, range, nullptr, false);
  constexpr size_t kListedCuts = 5;
  const CutFields cut = findCutFields(context.workspace(), page, all, kListedCuts);
  if (cut.total == 0) return ExitCode::Done;
  if (context.options().cut) {
    // A diff sends nothing, so the line about what --cut sends would be untrue for it.
    if (use == CheckFor::Diff) return ExitCode::Done;
    std::string listed;
    for (const CutField& field : cut.listed) listed += (listed.empty() ? "" : "; ") + cutFieldText(page, range, field);
    // With 8 cut fields the text reads "8 fields cut or rounded, first" and names 5; with 3 it
    // ends in a colon and names them all.
    const std::string text = path.string() + ": --cut sends " + std::to_string(cut.total) +
                             " fields cut or rounded" + (size_t(cut.total) > cut.listed.size() ? ", first " : ": ") +
                             listed;
    context.console().error(text);
    context.noteFile({path.string(), "cut_or_rounded", text});
    return ExitCode::Done;
  }
  // The total is not 0 here and up to 5 fields are listed, so there is a first one.
  const CutField& first = cut.listed.front();
  const std::string where = path.string() + ": " + rowPlace(range, first.row) + ", field " +
                            std::to_string(first.field) + " (" + fieldName(page, first.field) + ") holds ";
  const std::string count = " (" + std::to_string(cut.total) + " fields cut or rounded); ";
  const std::string what = first.rounded() ? "texts cut and numbers rounded" : "the first characters";
  const std::string after = use == CheckFor::Diff
                                ? "the register cannot hold it as it stands (--cut compares what a write with --cut "
                                  "would send: " + what + ")"
                                : "nothing was sent (--cut sends " + what + ")";
  if (first.rounded())
    return context.usage(where + first.number + ", the register keeps " + first.roundedTo + count + after);
  return context.usage(where + std::to_string(first.length) + " characters, the register takes " +
                       std::to_string(first.width) + count + after);
}

ExitCode saveTable(CommandContext& context, int page, const std::filesystem::path& path) {
  if (isCsvPath(path))
    if (auto error = csvPageError(page)) return context.usage(*error);
  const SaveResult result = isCsvPath(path) ? saveCsvFile(path, page, context.workspace())
                                            : saveTableFile(path, page, context.workspace());
  if (result.status == SaveResult::Status::Ok) {
    // The file is saved by now, so rows that would not read back give a warning and the result
    // stays Done.
    if (isCsvPath(path))
      if (const std::string warning = csvNotReadBackText(path.string(), page, context.workspace().table(page));
          !warning.empty()) {
        context.console().error(warning);
        context.noteFile({path.string(), "rows_not_read_back", warning});
      }
    return ExitCode::Done;
  }
  return context.usage(saveFailureText(path.string(), result));
}

std::string fileExtension(int page) {
  std::string extension = tableInfo(page).extension;
  // The parameter is unsigned char because tolower() is undefined for a negative char other than
  // EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return extension;
}

std::string registerFolder(const std::string& folder, int ecr) {
  // "ecr-03" takes 7 bytes with its end mark, so register numbers 1 to 99 fit; snprintf would cut
  // a name longer than 7 characters. The two digits keep the folders in number order when sorted
  // by name.
  char name[8];
  std::snprintf(name, sizeof name, "ecr-%02d", ecr);
  return folder + "/" + name;
}

std::string backupFileName(int page) { return std::string(tableInfo(page).name) + "." + fileExtension(page); }

}  // namespace ks
