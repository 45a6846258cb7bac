/*
 * Runs one protocol machine per register number, each over its own tables, and joins their answers
 * into one byte stream. feed hands the bytes on in order and stops once a machine has hung up; the
 * other calls are passed to, or gathered from, all machines.
 */
#include "sim/RegisterLine.h"

#include <cstdio>

namespace ks {

RegisterLine::RegisterLine(const std::vector<int>& numbers, const std::string& stateDir, const SimFaults& faults,
                           const RegisterMachine::LineCheck& hearing) {
  for (int number : numbers) {
    Register r;
    r.tables = std::make_unique<RegisterTables>(number);
    if (!stateDir.empty()) r.tables->keepIn(stateFolder(stateDir, number, numbers.size() > 1));
    // The machine keeps a reference to the tables. They live on the heap so that their address
    // holds when registers_ grows and moves its elements.
    r.machine = std::make_unique<RegisterMachine>(number, *r.tables, faults, hearing);
    registers_.push_back(std::move(r));
  }
}

std::string RegisterLine::stateFolder(const std::string& stateDir, int number, bool several) {
  if (!several) return stateDir;
  // "ecr-07" takes six characters and a NUL, which fits for numbers up to 99.
  char name[8];
  std::snprintf(name, sizeof name, "ecr-%02d", number);
  return stateDir + "/" + name;
}

// Byte by byte, so that the answers keep the order of what they answer.
std::string RegisterLine::feed(std::string_view bytes) {
  if (registers_.size() == 1) return registers_.front().machine->feed(bytes);
  std::string out;
  for (size_t i = 0; i < bytes.size() && !hungUp(); ++i)
    for (Register& r : registers_) out += r.machine->feed(bytes.substr(i, 1));
  return out;
}

void RegisterLine::reset() {
  for (Register& r : registers_) r.machine->reset();
}

bool RegisterLine::hungUp() const {
  for (const Register& r : registers_)
    if (r.machine->hungUp()) return true;
  return false;
}

int RegisterLine::requests() const {
  int total = 0;
  for (const Register& r : registers_) total += r.machine->requests();
  return total;
}

void RegisterLine::setNote(const RegisterMachine::Note& note) {
  for (Register& r : registers_) r.machine->setNote(note);
}

}  // namespace ks
