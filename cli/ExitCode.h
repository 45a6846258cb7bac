#pragma once
// The exit codes of ks740ctl, which scripts and cron jobs test.

namespace ks {

enum class ExitCode {
  Done = 0,        // everything asked for was done
  Failed = 1,      // some records failed, or the run was stopped
  Usage = 2,       // bad arguments, or a table file that cannot be used
  NoRegister = 3,  // the port cannot be opened, or no register answers
};

inline int exitStatus(ExitCode code) { return static_cast<int>(code); }

}  // namespace ks
