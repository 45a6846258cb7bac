/*
 * Composes the whole table in memory and reads each line back as it is added;
 * replaceFileAtomically is called only once every record has passed, so an unstorable record
 * leaves the disk untouched.
 */
#include "files/TableFileWriter.h"

#include "files/AtomicFileWrite.h"
#include "files/TableFileFormat.h"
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

SaveResult saveTableFile(const std::filesystem::path& path, int page, const TableWorkspace& workspace,
                         const std::function<void(int record)>& progress) {
  const TableData& table = workspace.table(page);
  std::string content;
  // A starting size only; longer lines make the string grow.
  content.reserve(size_t(table.records()) * 64);
  for (int r = 1; r <= table.records(); ++r) {
    const size_t added = appendRecordLine(content, page, table, r);
    // The view covers just the line added last: with 150 bytes in `content` and 30 added, it
    // starts at 120. The next append may move the buffer, so the view must not be kept.
    if (const auto fault = checkRecordReadsBack(page, table, r, std::string_view(content).substr(content.size() - added)))
      return {SaveResult::Status::NotStorable, {}, r, fault->field};
    if (progress) progress(r);
  }

  return saveResultOf(replaceFileAtomically(path, content, tableFileAccess(page)));
}

}  // namespace ks
