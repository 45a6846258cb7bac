#pragma once
// The commands of ks740ctl: one list, used by the parser (argument counts),
// the usage text and the dispatch in main.

#include <string_view>
#include <vector>

#include "cli/ExitCode.h"

namespace ks {

class CommandContext;

struct CommandSpec {
  const char* name;
  const char* argumentNames;  // "TABLE FILE"
  int argumentCount;
  const char* summary;
  ExitCode (*run)(CommandContext&);
  bool severalRegisters;  // may run for each register of --ecr LIST
  bool ownJson = false;   // prints its own --json report
  // Everything run does before the port opens (arguments, files, settings),
  // nothing sent; a series checks every register this way before it sends
  // anything to any. nullptr: nothing to check.
  ExitCode (*check)(CommandContext&) = nullptr;
  // What it says of a register that a series did not reach, given that
  // register's arguments. nullptr: nothing more than "not reached".
  void (*notReached)(const CommandContext&, const std::vector<std::string>&) = nullptr;
};

const std::vector<CommandSpec>& commandTable();
// The command of that name, or nullptr.
const CommandSpec* findCommand(std::string_view name);

}  // namespace ks
