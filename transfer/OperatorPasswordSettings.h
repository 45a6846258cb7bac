#pragma once
// The default operator passwords that a clear writes into the operators
// table: a setting, one value per operator, in the user's configuration
// folder ($XDG_CONFIG_HOME or ~/.config, ks740cfg/ks740cfg.conf, group
// "OperatorPasswords", keys "Operator1" ... "Operator20"; the rules of its
// text are in OperatorPasswordFile.h). Created on first use with password N
// for operator N, readable and writable by its owner only. A setting that
// exists is only ever read: one that cannot be read whole (or is larger than
// 64 KiB, or has no group [OperatorPasswords] spelt exactly so) is refused, never
// filled in or rewritten, so no line its owner wrote is lost.

#include <stdexcept>
#include <string>

#include "codec/DefaultRecords.h"
#include "transfer/OperatorPasswordFile.h"

namespace ks {

// The setting cannot give the passwords: it cannot be read, or its text
// breaks a rule (problem()). Carries no password.
class InvalidOperatorPassword : public std::runtime_error {
 public:
  // A text that breaks a rule.
  InvalidOperatorPassword(const PasswordSettingProblem& problem, std::string path);
  // A file that cannot be read: the system's reason.
  InvalidOperatorPassword(std::string path, std::string reason);
  const std::string& path() const { return path_; }
  // Empty when the text broke a rule.
  const std::string& unreadable() const { return unreadable_; }
  const PasswordSettingProblem& problem() const { return problem_; }

 private:
  std::string path_;
  std::string unreadable_;
  PasswordSettingProblem problem_;
};

// What is wrong with the setting, in English (ks740ctl): the file, the line
// or the key, never a value.
std::string describeInEnglish(const InvalidOperatorPassword& error);

class OperatorPasswordSettings {
 public:
  // The passwords. Creates the setting with the initial values when there is
  // none. Throws InvalidOperatorPassword when the setting exists and cannot
  // be read whole. Without a configuration folder (no home folder): the
  // initial values.
  static OperatorPasswords load();
  // Stores all twenty passwords as the whole setting. False when they could
  // not be stored.
  static bool store(const OperatorPasswords& passwords);
  // The settings file's path; empty without a configuration folder.
  static std::string filePath();
  // A valid password: one or two decimal digits.
  static bool isValidPassword(const std::string& password);
};

}  // namespace ks
