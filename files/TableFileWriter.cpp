/*
 * Composes a table wholly in memory and replaces the file only if the bytes would load back
 * unchanged. Each record is checked as it is appended, then the content as a whole. Any fault ends
 * the save before the disk is touched.
 */
#include "files/TableFileWriter.h"

#include "files/AtomicFileWrite.h"
#include "files/TableFileFormat.h"
#include "files/TableFileStart.h"
#include "files/TextEncoding.h"
#include "workspace/TableWorkspace.h"

namespace ks {

SaveResult saveResultOf(const AtomicWriteResult& written) {
  switch (written.status) {
    case AtomicWriteResult::Status::Ok: return {};
    case AtomicWriteResult::Status::CannotCreate: return {SaveResult::Status::CannotOpen, written.systemError};
    case AtomicWriteResult::Status::WriteFailed: break;
  }
  return {SaveResult::Status::WriteFailed, written.systemError};
}

ComposedTableFile composeTableFile(int page, const TableData& table, const std::function<void(int record)>& progress) {
  ComposedTableFile file;
  file.content.reserve(size_t(table.records()) * 64);
  for (int r = 1; r <= table.records(); ++r) {
    const size_t added = appendRecordLine(file.content, page, table, r);
    // The new line is the tail of the content. The view is taken afresh each round because
    // appending may move the buffer.
    const std::string_view line = std::string_view(file.content).substr(file.content.size() - added);
    if (const auto fault = checkRecordReadsBack(page, table, r, line)) {
      file.fault = {SaveResult::Status::NotStorable, {}, r, fault->field};
      return file;
    }
    if (progress) progress(r);
  }
  // Needs the whole content, as letters add up across records: three records with one
  // Cyrillic-looking byte pair each, otherwise ASCII, reach the limit of 3.
  if (guessTextEncoding(file.content) != TextEncoding::Cp1251) file.fault.status = SaveResult::Status::ReadsAsUtf8;
  // Checked last, so this fault replaces ReadsAsUtf8 when both apply.
  if (foreignStart(file.content.substr(0, file.content.find('\n'))) != ForeignStart::None)
    file.fault = {SaveResult::Status::StartsLikeCsv, {}, 1, 0};
  return file;
}

SaveResult saveTableFile(const std::filesystem::path& path, int page, const TableWorkspace& workspace,
                         const std::function<void(int record)>& progress) {
  const ComposedTableFile file = composeTableFile(page, workspace.table(page), progress);
  if (file.fault.status != SaveResult::Status::Ok) return file.fault;
  return saveResultOf(replaceFileAtomically(path, file.content, tableFileAccess(page)));
}

}  // namespace ks
