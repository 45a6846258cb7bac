/*
 * Holds every record in memory and, once keepIn has been called, mirrors each table in a file of
 * its own. keepIn takes the folder's lock, loads what is there and rewrites each file, which also
 * opens the descriptor that store appends to. A store adds one line to the file before it changes
 * memory; when enough lines have gathered, or at destruction, the file is rewritten from memory.
 * Without keepIn nothing touches the disk.
 */
#include "sim/RegisterTables.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "sim/FreshRegister.h"
#include "sim/StateFile.h"

namespace ks {

namespace {

std::runtime_error systemError(const std::string& what, const std::string& path) {
  return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// write may take only part of the bytes or be interrupted by a signal, so the loop goes on from
// where it stopped.
bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// A table file is rewritten once this many lines have been appended to it, so
// that 10000 writes cost one append each and the file stays near its size.
int compactionThreshold(const std::vector<std::string>& records) {
  // A table of 30 records is rewritten after 100 appended lines, one of 500 after 500.
  return std::max<int>(int(records.size()), 100);
}

}  // namespace

RegisterTables::RegisterTables(int ecr) {
  for (const DeviceTableShape& shape : registerTableShapes()) {
    Table& data = tables_[shape.table];
    for (int r = 1; r <= shape.records; ++r) data.records.push_back(freshRecordText(shape.table, r, ecr));
  }
}

// Files are compacted while the lock is still held; closing lockFd_ last lets another simulator in
// only after that.
RegisterTables::~RegisterTables() {
  compact();
  for (auto& [table, data] : tables_)
    if (data.appendFd >= 0) ::close(data.appendFd);
  if (lockFd_ >= 0) ::close(lockFd_);
}

void RegisterTables::keepIn(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw std::runtime_error("cannot create the state folder " + dir + ": " + error.message());
  const std::string lockPath = dir + "/lock";
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) throw systemError("cannot open", lockPath);
  // The lock lasts as long as lockFd_ stays open. LOCK_NB makes a second simulator fail at once
  // instead of waiting.
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0)
    throw std::runtime_error("the state folder " + dir + " is in use by another simulator");
  dir_ = dir;
  // All tables are loaded before any is rewritten, so an unreadable file stops the start with
  // every file as it was.
  for (auto& [table, data] : tables_) load(table, data);
  for (auto& [table, data] : tables_) rewrite(table, data);
}

void RegisterTables::load(int table, Table& data) {
  const std::string path = dir_ + "/" + stateFileName(table);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (std::filesystem::exists(path)) throw systemError("cannot read", path);
    return;  // a table not written yet stays fresh
  }
  std::ostringstream content;
  content << in.rdbuf();
  try {
    // Records count from 1 and the vector from 0. Those the file does not name keep their fresh
    // text.
    for (auto& [record, text] : parseStateFile(content.str(), table, int(data.records.size())))
      data.records[size_t(record - 1)] = std::move(text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ", " + e.what());
  }
}

// The new content goes to a ".new" file that then replaces the old one by rename, so a failed
// write leaves the old file in place.
void RegisterTables::rewrite(int table, Table& data) {
  const std::string path = dir_ + "/" + stateFileName(table);
  const std::string temporary = path + ".new";
  std::string content;
  for (size_t i = 0; i < data.records.size(); ++i) content += stateFileLine(int(i + 1), data.records[i]);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw systemError("cannot write", temporary);
  const bool written = writeAll(fd, content);
  ::close(fd);
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) throw systemError("cannot write", path);
  // The old descriptor still refers to the replaced file, and lines appended through it would be
  // lost; hence the reopening by path.
  if (data.appendFd >= 0) ::close(data.appendFd);
  data.appendFd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (data.appendFd < 0) throw systemError("cannot open", path);
  data.appended = 0;
}

int RegisterTables::recordCount(int table) const {
  const Table* data = find(table);
  return data ? int(data->records.size()) : 0;
}

// The table must exist, since the result of find is not tested; a record out of range throws from
// at().
const std::string& RegisterTables::record(int table, int record) const {
  return find(table)->records.at(size_t(record - 1));
}

bool RegisterTables::store(int table, int record, const std::string& text) {
  Table& data = *find(table);
  if (!dir_.empty()) {
    // The line is appended first, so when that fails memory keeps the old text and the caller gets
    // false.
    if (data.appendFd < 0 || !writeAll(data.appendFd, stateFileLine(record, text))) return false;
    ++data.appended;
  }
  data.records.at(size_t(record - 1)) = text;
  // This comes after the change in memory because rewrite writes out data.records; done earlier,
  // it would replace the appended line with the old text.
  if (data.appendFd >= 0 && data.appended >= compactionThreshold(data.records)) {
    try {
      rewrite(table, data);
    } catch (const std::runtime_error&) {
      // The appended line already holds the record; the next write tries again.
    }
  }
  return true;
}

void RegisterTables::compact() {
  if (dir_.empty()) return;
  for (auto& [table, data] : tables_) {
    // With nothing appended since the last rewrite, the file already matches memory.
    if (data.appended == 0) continue;
    try {
      rewrite(table, data);
    } catch (const std::runtime_error&) {
      // The appended lines stay valid; the file is only longer than needed.
    }
  }
}

RegisterTables::Table* RegisterTables::find(int table) {
  const auto it = tables_.find(table);
  return it == tables_.end() ? nullptr : &it->second;
}

const RegisterTables::Table* RegisterTables::find(int table) const {
  const auto it = tables_.find(table);
  return it == tables_.end() ? nullptr : &it->second;
}

}  // namespace ks
