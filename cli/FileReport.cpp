#include "cli/FileReport.h"

#include "workspace/Catalogue.h"

namespace ks {

std::string loadFailureText(const std::string& path, int page, const LoadResult& result) {
  const TableInfo& table = tableInfo(page);
  switch (result.status) {
    case LoadResult::Status::Ok:
      break;
    case LoadResult::Status::CannotOpen:
      return "cannot open " + path + ": " + result.systemError;
    case LoadResult::Status::CutShort:
      return path + ": the file ends, or has an empty line, at record " + std::to_string(result.record) + "; the " +
             table.name + " table has " + std::to_string(table.records) + (table.records == 1 ? " record" : " records");
    case LoadResult::Status::BadFormat:
      return path + ": record " + std::to_string(result.record) + " has fewer than " + std::to_string(table.fields) +
             " fields";
  }
  return {};
}

std::string saveFailureText(const std::string& path, const SaveResult& result) {
  switch (result.status) {
    case SaveResult::Status::Ok:
      break;
    case SaveResult::Status::CannotOpen:
      return "cannot create " + path + ": " + result.systemError;
    case SaveResult::Status::WriteFailed:
      return "cannot write " + path + ": " + result.systemError + " (any previous file of that name is unchanged)";
    case SaveResult::Status::NotStorable:
      if (result.field == 0)
        return "not saved to " + path + ": record " + std::to_string(result.record) +
               " makes a line longer than a table file can hold";
      return "not saved to " + path + ": record " + std::to_string(result.record) + ", field " +
             std::to_string(result.field) + " holds \";\" or a line break, which a table file cannot hold";
  }
  return {};
}

}  // namespace ks
