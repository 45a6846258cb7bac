#pragma once
// The default operator passwords that a clear writes into the operators
// table: a setting, one value per operator, kept with QSettings in the user's
// configuration folder ($XDG_CONFIG_HOME or ~/.config, ks740cfg/ks740cfg.conf,
// group "OperatorPasswords", keys "Operator1" ... "Operator20"). Created on
// first use with password N for operator N. The file holds passwords, so it
// is made readable and writable by its owner only.

#include <stdexcept>
#include <string>

#include "codec/DefaultRecords.h"

namespace ks {

// A stored password that is not a decimal number of one or two digits.
class InvalidOperatorPassword : public std::runtime_error {
 public:
  InvalidOperatorPassword(int operatorNumber, std::string value, std::string path);
  int operatorNumber() const { return operatorNumber_; }
  const std::string& value() const { return value_; }
  const std::string& path() const { return path_; }

 private:
  int operatorNumber_;
  std::string value_;
  std::string path_;
};

class OperatorPasswordSettings {
 public:
  // The passwords, storing the initial value first for any operator that has
  // none. Throws InvalidOperatorPassword for a stored value that is not one or
  // two decimal digits: it is left for its owner to mend, never overwritten.
  // Without a configuration folder (no home folder): the initial values.
  static OperatorPasswords load();
  // Stores all twenty passwords. False when they could not be stored.
  static bool store(const OperatorPasswords& passwords);
  // The settings file's path; empty without a configuration folder.
  static std::string filePath();
  // The same, with the file created empty and owner-only when it is missing
  // (with its folder), for anything else kept in the same file.
  static std::string preparedFilePath();
  // A valid password: one or two decimal digits.
  static bool isValidPassword(const std::string& password);
};

}  // namespace ks
