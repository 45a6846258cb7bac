#pragma once
// --ecr LIST: a command run for each register of the list in turn, on one
// open port. A register that fails does not stop the others; Ctrl-C and a
// port that cannot be opened stop the series.

#include "cli/ExitCode.h"

namespace ks {

class CommandContext;
struct CommandSpec;

// Runs `command` once per register of the context's --ecr LIST (backup and
// restore in DIR/ecr-NN each), says each register's outcome and returns 0
// only when every register succeeded: 1 when one failed or did not answer,
// 2 when one was refused for its files or arguments, 3 when the port cannot
// be opened.
ExitCode runForEachRegister(CommandContext& context, const CommandSpec& command);

// Runs `command` for the one register of --ecr N.
ExitCode runForOneRegister(CommandContext& context, const CommandSpec& command);

}  // namespace ks
