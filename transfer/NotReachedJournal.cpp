/*
 * Writes the journal line for a register that a run did not come to. It shares the quoting and the
 * file of the other journal lines by going through journalLine and appendToJournal; the outcome is
 * fixed as not_reached.
 */
#include "transfer/NotReachedJournal.h"

#include "transfer/Journal.h"

namespace ks {

std::string notReachedJournalLine(const NotReachedRecord& record, std::time_t when) {
  std::string arguments;
  // Arguments departments and deps.otd become departments,deps.otd; none at all gives "-".
  for (const std::string& argument : record.arguments) arguments += (arguments.empty() ? "" : ",") + argument;
  return journalLine(record.program, when,
                     {
                         {"port", record.port},
                         {"ecr", std::to_string(record.ecr)},
                         {"op", record.command},
                         {"outcome", "not_reached"},
                         {"reason", record.reason},
                         {"arguments", arguments.empty() ? "-" : arguments},
                     });
}

std::string writeNotReachedJournal(const NotReachedRecord& record) {
  return appendToJournal(notReachedJournalLine(record, std::time(nullptr)));
}

}  // namespace ks
