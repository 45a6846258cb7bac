/*
 * Keeps a register copy on disk, one file per table, in a folder for the device and register
 * number. load() fills copy_ from a page's file, learnFrom() corrects it against another copy, and
 * endTransfer() saves what is left. Problems come back as text, with an empty string for success.
 * When a page cannot be saved its file is removed, so that a later load() does not take up
 * outdated records.
 */
#include "transfer/RememberedCopy.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "files/AtomicFileWrite.h"
#include "files/RegisterCopyFile.h"
#include "files/StateFolder.h"
#include "link/PortList.h"
#include "workspace/Catalogue.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

// A file larger than any table's records could make is damaged.
constexpr std::uintmax_t kLargestFile = 8 * 1024 * 1024;

// The folder, created when missing, owner-only; in the usual layout its
// device folder and registers/ as well. Existing ones lose any access of
// group and others.
std::string makeOwnerOnlyFolders(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return folder.string() + ": " + error.message();
  ::chmod(folder.c_str(), 0700);
  // In registers/DEVICE/ecr-05 the folder two levels up is registers; in any other layout the
  // parent folders keep their access rights.
  if (folder.parent_path().parent_path().filename() == "registers") {
    ::chmod(folder.parent_path().c_str(), 0700);
    ::chmod(folder.parent_path().parent_path().c_str(), 0700);
  }
  return {};
}

}  // namespace

std::string deviceFolderName(const std::string& device) {
  std::error_code error;
  fs::path path = fs::absolute(stablePortName(device), error);
  if (error) path = device;
  std::string name;
  for (char c : path.lexically_normal().string()) {
    // Escaping "%" as well keeps a literal "%2F" in a path apart from a slash. /dev/ttyS0 becomes
    // %2Fdev%2FttyS0, then dev%2FttyS0 once the leading part is cut.
    if (c == '%')
      name += "%25";
    else if (c == '/')
      name += "%2F";
    else
      name += c;
  }
  // The leading "/" of every absolute path says nothing.
  if (name.rfind("%2F", 0) == 0) name.erase(0, 3);
  return name;
}

fs::path rememberedCopyFolder(const std::string& device, int ecr) {
  char folder[8];
  // Register 5 gives ecr-05; the 8 bytes hold up to three digits and the terminator.
  std::snprintf(folder, sizeof folder, "ecr-%02d", ecr);
  return userStateFolder() / "registers" / deviceFolderName(device) / folder;
}

fs::path RememberedCopy::fileOf(int page) const { return folder_ / (std::string(tableInfo(page).name) + ".copy"); }

std::string RememberedCopy::load(int page) {
  // Done first, so that a missing or damaged file leaves the page unknown instead of keeping its
  // earlier records.
  forgetPage(page);
  if (folder_.empty()) return {};
  const fs::path file = fileOf(page);
  std::error_code error;
  if (!fs::exists(file, error)) return {};
  const std::uintmax_t size = fs::file_size(file, error);
  std::string text;
  // A file that is too large or has no readable size is not opened; text stays empty and goes to
  // the parser like any other content.
  if (!error && size <= kLargestFile) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (in) text = content.str();
  }
  const TableInfo& table = tableInfo(page);
  const auto records = parseRegisterCopyFile(text, table.deviceTable, table.records);
  if (!records) return file.string() + ": damaged or unreadable, nothing of it is trusted";
  for (const auto& [record, recordText] : *records) copy_.set(page, record, recordText);
  return {};
}

std::string RememberedCopy::forgetOnDisk(int page) {
  if (folder_.empty()) return {};
  std::error_code error;
  // Removing a file that does not exist sets no error, so forgetting twice succeeds.
  fs::remove(fileOf(page), error);
  return error ? fileOf(page).string() + ": " + error.message() : std::string();
}

std::string RememberedCopy::save(int page) {
  // No register yet (a window not connected): nothing to keep.
  if (folder_.empty()) return {};
  RememberedRecords records;
  // Records without a copy are left out and so stay unknown after a load. They are visited in
  // ascending order, which makes the end the right hint.
  for (int record = 1; record <= tableInfo(page).records; ++record)
    if (const std::string* text = copy_.find(page, record)) records.emplace_hint(records.end(), record, *text);
  const fs::path file = fileOf(page);
  std::string problem = makeOwnerOnlyFolders(folder_);
  if (problem.empty()) {
    const AtomicWriteResult written =
        replaceFileAtomically(file, composeRegisterCopyFile(tableInfo(page).deviceTable, records));
    if (written.status == AtomicWriteResult::Status::Ok) {
      ::chmod(file.c_str(), 0600);
      return {};
    }
    problem = file.string() + ": " + written.systemError;
  }
  // The old file describes the register before this change, so it must not outlive a failed save.
  const std::string removal = forgetOnDisk(page);
  return removal.empty() ? problem : problem + "; " + removal;
}

void RememberedCopy::learnFrom(const RegisterCopy& reference, int page, const std::vector<int>& written) {
  // One element more than the records, so record numbers from 1 index it directly.
  std::vector<bool> sent(size_t(tableInfo(page).records) + 1, false);
  for (int record : written)
    if (record >= 1 && size_t(record) < sent.size()) sent[size_t(record)] = true;
  for (int record = 1; record <= tableInfo(page).records; ++record) {
    const std::string* told = reference.find(page, record);
    const std::string* held = copy_.find(page, record);
    // A written record takes the reference's text, or is forgotten if the reference has none. A
    // record not written is kept only where both copies agree: held "A;" against told "B;" is
    // forgotten, since it is unclear which one the register holds.
    if (sent[size_t(record)] && told)
      copy_.set(page, record, *told);
    else if (held && (sent[size_t(record)] || !told || *told != *held))
      copy_.forget(page, record);
  }
}

void RememberedCopy::forgetPage(int page) {
  for (int record = 1; record <= tableInfo(page).records; ++record) copy_.forget(page, record);
}

std::string RememberedCopy::endTransfer(int page, bool cleared) {
  // Forgetting before the save makes the new file hold no records of a cleared table.
  if (cleared) forgetPage(page);
  return save(page);
}

}  // namespace ks
