#pragma once
// The copy of what a register holds (RegisterCopy), remembered between runs
// of the window and ks740ctl, so that a write of only the changed records
// needs no file of the last read. One folder per port device and register:
//
//   $XDG_STATE_HOME/ks740cfg/registers/<device>/ecr-NN/<table>.copy
//
// one file per grid table (files/RegisterCopyFile.h), readable by its owner
// only: the operators' records hold their passwords. <device> is the stable
// name of the port's real device (every link to it leads to the same one),
// its /dev/serial/by-id link where there is one, with "%" and "/" written as
// %25 and %2F.
//
// What it trusts: that nobody changed the register by other means (its
// keyboard, another program, another PC) since it was read or written here.
//
// A write or clear forgets its table on disk before it sends anything and
// saves what it learnt at its end, so that a run that dies half-way leaves
// nothing stale behind.

#include <filesystem>
#include <string>
#include <vector>

#include "transfer/RegisterCopy.h"

namespace ks {

// The folder name of a port device: the stable name of `device` (a path as
// given to the link), made absolute, with "%" and "/" escaped.
std::string deviceFolderName(const std::string& device);

// The folder of register `ecr` on `device`.
std::filesystem::path rememberedCopyFolder(const std::string& device, int ecr);

class RememberedCopy {
 public:
  // An empty folder: no register (the window before it connects); nothing
  // is loaded, saved or removed.
  explicit RememberedCopy(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  RegisterCopy& copy() { return copy_; }
  const RegisterCopy& copy() const { return copy_; }

  // Takes grid page `page` from its file. A file that cannot be read or is
  // damaged counts as nothing remembered; the text says so. Empty when all
  // is well, a missing file included.
  std::string load(int page);
  // Before a write or clear of `page`: its file goes; the copy in memory
  // stays, as the write compares with it. Empty, or why it could not go.
  std::string forgetOnDisk(int page);
  // Saves the copy of `page`. When that fails the file is removed, so that
  // nothing stale stays. Empty, or why it failed.
  std::string save(int page);

  // After a write that compared with another copy (`reference`, an old file
  // the operator named, brought up to date by the write): the records
  // `written` take their new texts; every other record of `page` is kept only
  // where the reference agrees with it.
  void learnFrom(const RegisterCopy& reference, int page, const std::vector<int>& written);
  // Forgets every record of `page` (a clear).
  void forgetPage(int page);
  // The end of a transfer of `page` that reached the line: a clear forgets
  // its range (the whole table); then the copy is saved. Empty, or why it
  // could not be saved.
  std::string endTransfer(int page, bool cleared);

 private:
  std::filesystem::path fileOf(int page) const;

  std::filesystem::path folder_;
  RegisterCopy copy_;
};

}  // namespace ks
