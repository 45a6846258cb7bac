#pragma once
// Several registers on one line: each byte from the tool reaches every
// register, as on a shared RS-232 line, and only the register whose number
// was selected answers. One register number is the usual single register.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/RegisterMachine.h"
#include "sim/RegisterTables.h"

namespace ks {

class RegisterLine {
 public:
  // Registers `numbers` (1 to 99, each once), each with its own fresh tables
  // and the same faults. With `stateDir`, a single register keeps its tables
  // in stateDir itself, several each in stateDir/ecr-NN. Throws as
  // RegisterTables::keepIn.
  RegisterLine(const std::vector<int>& numbers, const std::string& stateDir, const SimFaults& faults,
               const RegisterMachine::LineCheck& hearing);

  // Takes bytes from the tool; returns what the registers send back.
  std::string feed(std::string_view bytes);
  // Forgets every half-received selection or frame.
  void reset();
  // True once a register's hang-up fault has struck: the line is dead.
  bool hungUp() const;
  // Request frames received so far by all registers.
  int requests() const;
  void setNote(const RegisterMachine::Note& note);

  // The folder a register keeps its tables in, below `stateDir`.
  static std::string stateFolder(const std::string& stateDir, int number, bool several);

 private:
  struct Register {
    std::unique_ptr<RegisterTables> tables;
    std::unique_ptr<RegisterMachine> machine;
  };
  std::vector<Register> registers_;
};

}  // namespace ks
