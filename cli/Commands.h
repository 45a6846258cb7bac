#pragma once
// The commands of ks740ctl, one file each. Every one takes its arguments from
// the context's options, says what went wrong on stderr and returns the exit
// code.

#include <string>
#include <vector>

#include "cli/ExitCode.h"

namespace ks {

class CommandContext;

ExitCode runProbe(CommandContext& context);
ExitCode runRead(CommandContext& context);
ExitCode runWrite(CommandContext& context);
ExitCode runDiff(CommandContext& context);
ExitCode runClear(CommandContext& context);
ExitCode runBackup(CommandContext& context);
ExitCode runRestore(CommandContext& context);
ExitCode runTables(CommandContext& context);
ExitCode runConvert(CommandContext& context);
ExitCode runScan(CommandContext& context);

// What the commands check before the port opens; their run checks the same
// first.
ExitCode checkWrite(CommandContext& context);
ExitCode checkClear(CommandContext& context);
ExitCode checkBackup(CommandContext& context);
ExitCode checkRestore(CommandContext& context);

// What backup says of a register it did not reach (`arguments` its own).
void noteOlderBackup(const CommandContext& context, const std::vector<std::string>& arguments);

}  // namespace ks
